#include "ruvolibendpoint.h"

#include "ruvolibconn.h"
#include "ruvolibmodule.h"
#include "ruvolibthread.h"
#include "ruvolibturn.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstring>

RUVO_CONSTINIT thread_local RuvoLibEndpoint* ruvolib__threadPtr = nullptr;

namespace {

// The stream ended under the library: the next request finds the
// connection broken and takes the configured action.
bool serverGone(const ruvolibmodule__Slot& slot, int module) {
  if (slot.serverDown) return true;
  if (!slot.streamEnded) return false;
  ruvolib__ServerDownDetect(EPIPE, module);
  return true;
}

struct HeldEndpoint {
  RuvoLibEndpoint* endpoint;
  ruvolib__WaitKind kind;  // ruvolib__waitKinds: no answer awaited
};

// A thread cancelled while it holds its endpoint gives it up: the reader
// drops a late answer, and one already stored goes back to the pools.
void releaseOnCancel(void* argument) {
  const HeldEndpoint& held = *static_cast<HeldEndpoint*>(argument);
  RuvoLibEndpoint* endpoint = held.endpoint;
  if (held.kind != ruvolib__waitKinds) endpoint->waiting[held.kind] = 0;
  ruvolibturn__stopFollowing(endpoint);
  uint8_t* message = endpoint->answerMessage;
  endpoint->answerMessage = nullptr;
  pthread_mutex_unlock(&endpoint->mutex);
  if (message == nullptr) return;
  if (held.kind == ruvolib__waitReceive) ruvolibthread__dropSignal(*ruvolibmodule__slot(endpoint->module), message);
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&message));
}

struct Reading {
  ruvolibmodule__Slot* slot;
  RuvoLibEndpoint* endpoint;
};

// Cancelled while it read, a thread gives the turn back and takes its
// endpoint's mutex again, as the wait's own cancel handler expects.
void leaveTurnOnCancel(void* argument) {
  const Reading& reading = *static_cast<Reading*>(argument);
  ruvolibturn__give(*reading.slot);
  pthread_mutex_lock(&reading.endpoint->mutex);
}

// With the turn: reads one message without the endpoint's mutex, since the
// answer it brings may be the endpoint's own. A thread that may be cancelled
// can be so only while it waits for the message's first byte.
bool readWithTurn(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint) {
  int cancelState = PTHREAD_CANCEL_ENABLE;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancelState);
  pthread_mutex_unlock(&endpoint->mutex);
  bool goOn = false;
  Reading reading{&slot, endpoint};
  pthread_cleanup_push(leaveTurnOnCancel, &reading);
  goOn = ruvolibthread__readOne(slot, endpoint->module, cancelState == PTHREAD_CANCEL_ENABLE);
  pthread_cleanup_pop(0);
  pthread_mutex_lock(&endpoint->mutex);
  pthread_setcancelstate(cancelState, nullptr);
  return goOn;
}

// Waits for the answer: reads the connection itself while nobody else does,
// else until whoever reads hands it over. Called with the endpoint mutex held.
int awaitAnswer(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint, ruvolib__WaitKind kind) {
  bool turn = false;
  int result = 0;
  while (endpoint->waiting[kind] == 1 && result == 0) {
    if (!turn) turn = ruvolibturn__takeOrFollow(slot, endpoint);
    if (!turn) {
      result = pthread_cond_wait(&endpoint->cond, &endpoint->mutex);
    } else if (!readWithTurn(slot, endpoint)) {
      break;
    }
  }
  if (turn) ruvolibturn__give(slot);
  ruvolibturn__stopFollowing(endpoint);
  return result;
}

// Called with the endpoint mutex held; the wait is the only place a thread
// can be cancelled in, since the write turns cancellation off.
int sendAndWaitLocked(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint, const void* request,
                      ruvolib__WaitKind kind) {
  if (serverGone(slot, endpoint->module)) return ruvolib__serverDownResult;
  endpoint->serverDownWake = 0;
  endpoint->waiting[kind] = 1;
  int error = 0;
  const int written = ruvolibconn__send2Server(&error, request);
  if (written != 0) {
    endpoint->waiting[kind] = 0;
    return slot.serverDown ? static_cast<int>(ruvolib__serverDownResult) : written;
  }
  if (awaitAnswer(slot, endpoint, kind) != 0) return __LINE__;
  if (endpoint->waiting[kind] == 1) {
    // The stream ended under the reading thread before anyone woke it.
    endpoint->waiting[kind] = 0;
    return ruvolib__serverDownResult;
  }
  return endpoint->serverDownWake != 0 ? static_cast<int>(ruvolib__serverDownResult) : 0;
}

}  // namespace

RuvoLibEndpoint* ruvolibendpoint__new(int32_t module, uint32_t readerFlag) {
  RuvoLibEndpoint* endpoint = static_cast<RuvoLibEndpoint*>(
      ruvoclisermemory__calloc(__FILE_NAME__, __LINE__, ruvolib__module, 1, sizeof(RuvoLibEndpoint)));
  endpoint->module = module;
  endpoint->readerFlag = readerFlag;
  endpoint->owner = ruvolibmodule__gettid();
  pthread_mutex_init(&endpoint->mutex, nullptr);
  pthread_cond_init(&endpoint->cond, nullptr);
  return endpoint;
}

void ruvolibendpoint__delete(RuvoLibEndpoint* endpoint) {
  pthread_mutex_destroy(&endpoint->mutex);
  pthread_cond_destroy(&endpoint->cond);
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&endpoint->name));
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module,
                         reinterpret_cast<void**>(&endpoint->connectionName));
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&endpoint->dbList));
  if (endpoint->printfBuffer != nullptr) ruvoclisermemory__csFree(__FILE_NAME__, __LINE__, 0, endpoint->printfBuffer);
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&endpoint));
}

int ruvolib__sendAndWait(RuvoLibEndpoint* endpoint, const void* request, ruvolib__WaitKind kind) {
  ruvolibmodule__Slot& slot = *ruvolibmodule__slot(endpoint->module);
  if (slot.serverDown) return ruvolib__serverDownResult;
  if (pthread_mutex_lock(&endpoint->mutex) != 0) return __LINE__;
  int result = 0;
  HeldEndpoint held{endpoint, kind};
  pthread_cleanup_push(releaseOnCancel, &held);
  result = sendAndWaitLocked(slot, endpoint, request, kind);
  pthread_cleanup_pop(0);
  pthread_mutex_unlock(&endpoint->mutex);
  return result;
}

int ruvolib__sendNoWait(RuvoLibEndpoint* endpoint, const void* request) {
  const ruvolibmodule__Slot& slot = *ruvolibmodule__slot(endpoint->module);
  if (slot.serverDown) return ruvolib__serverDownResult;
  if (pthread_mutex_lock(&endpoint->mutex) != 0) return __LINE__;
  int result = ruvolib__serverDownResult;
  HeldEndpoint held{endpoint, ruvolib__waitKinds};
  pthread_cleanup_push(releaseOnCancel, &held);
  if (!serverGone(slot, endpoint->module)) {
    int error = 0;
    result = ruvolibconn__send2Server(&error, request);
    if (result != 0 && slot.serverDown) result = ruvolib__serverDownResult;
  }
  pthread_cleanup_pop(0);
  pthread_mutex_unlock(&endpoint->mutex);
  return result;
}

void ruvolibendpoint__wakeServerDown(RuvoLibEndpoint* endpoint) {
  pthread_mutex_lock(&endpoint->mutex);
  bool waited = false;
  for (uint32_t& flag : endpoint->waiting) {
    waited = waited || flag != 0;
    flag = 0;
  }
  ruvolibturn__stopFollowing(endpoint);
  if (waited) {
    endpoint->serverDownWake = 1;
    pthread_cond_signal(&endpoint->cond);
  }
  pthread_mutex_unlock(&endpoint->mutex);
}
