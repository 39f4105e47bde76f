#include "ruvotimo.h"

#include <cerrno>

#include "ruvocliserprint.h"
#include "ruvoidarray.h"
#include "ruvoidarraystat.h"
#include "ruvologger.h"
#include "ruvomodule.h"
#include "ruvorecv.h"
#include "ruvoreflist.h"
#include "ruvosig.h"
#include "ruvothreads.h"

namespace {

enum : uint32_t { kOnNoList = 0, kRunning = 1, kExpired = 2 };

constexpr uint64_t kNsPerMs = 1000000;
constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint64_t kLongestWait = 999999999;

struct RUVOTIMER {
  uint32_t timoSpid;
  uint32_t tmoRef;
  uint32_t recvRef;
  uint32_t listRef;  // entry in the owner's timer list
  uint32_t tmo;
  uint64_t delta;
  uint32_t sigRef;
  RUVOTIMER* next;
  RUVOTIMER* prev;
  uint32_t tmoState;
};

struct TimerList {
  RUVOTIMER* first;
  RUVOTIMER* last;
};

ruvoSidarray timerArray{"ruvOtimo", nullptr};
TimerList runList{};
TimerList expiredList{};
uint32_t timersInUse = 0;
uint64_t timerSecondAccumulator = 0;
// Non-zero while a public operation runs: the received-callback then leaves
// the timer to that operation.
int moduleActive = 0;

struct ActiveScope {
  ActiveScope() { ++moduleActive; }
  ~ActiveScope() { --moduleActive; }
};

TimerList& listOf(const RUVOTIMER* timer) { return timer->tmoState == kRunning ? runList : expiredList; }

void appendTimer(TimerList& list, RUVOTIMER* timer) {
  timer->prev = list.last;
  timer->next = nullptr;
  if (list.last) {
    list.last->next = timer;
  } else {
    list.first = timer;
  }
  list.last = timer;
}

// Takes a timer off its list; a running one leaves its delta to the next so
// that the others keep their expiry times.
void unlink(RUVOTIMER* timer) {
  if (timer->tmoState != kRunning && timer->tmoState != kExpired) {
    RUVOLOG('w', "timer is not in queue!");
    return;
  }
  TimerList& list = listOf(timer);
  if (timer->tmoState == kRunning && timer->next) timer->next->delta += timer->delta;
  if (timer->prev) {
    timer->prev->next = timer->next;
  } else {
    list.first = timer->next;
  }
  if (timer->next) {
    timer->next->prev = timer->prev;
  } else {
    list.last = timer->prev;
  }
  timer->next = timer->prev = nullptr;
  timer->tmoState = kOnNoList;
}

// Inserts into the run list by expiry; equal expiries keep request order.
void insertRunning(RUVOTIMER* timer) {
  if (timer->tmoState != kOnNoList) {
    RUVOLOG('w', "timer is in queue!");
    return;
  }
  timer->tmoState = kRunning;
  RUVOTIMER* at = runList.first;
  while (at && timer->delta >= at->delta) {
    timer->delta -= at->delta;
    at = at->next;
  }
  if (!at) {
    appendTimer(runList, timer);
    return;
  }
  at->delta -= timer->delta;
  timer->next = at;
  timer->prev = at->prev;
  if (at->prev) {
    at->prev->next = timer;
  } else {
    runList.first = timer;
  }
  at->prev = timer;
}

int findTimer(int* err, uint32_t tmoRef, RUVOTIMER** timer) {
  void* data = nullptr;
  int wasFree = 0;
  int ret = ruvoidarray__getDataPtr(timerArray, err, &wasFree, tmoRef, &data);
  if (ret == 0 && (wasFree || !data)) {
    *err = EFAULT;
    ret = __LINE__;
  }
  if (ret != 0) {
    RUVOLOG('d', "RUVOTIMER already free");
    return ret;
  }
  *timer = static_cast<RUVOTIMER*>(data);
  return 0;
}

// Frees a timer that is on no list, its signal record and its entry in the
// owner's list.
void freeTimer(RUVOTIMER* timer) {
  int err = 0;
  if (RuvoThreadData* owner = ruvothreads__find(timer->timoSpid)) {
    if (timer->listRef && ruvoreflist__remove(&err, &owner->timers, &timer->listRef, nullptr, nullptr) != 0) {
      RUVOLOG('d', "fill retInt=%i", err);
    }
  }
  if (timer->sigRef) ruvosig__ret(&err, &timer->sigRef);
  uint32_t ref = timer->tmoRef;
  void* data = timer;
  if (ruvoidarray__retIndexAndData(timerArray, &err, nullptr, &ref, &data) == 0) --timersInUse;
}

// The timeout signal of an expired timer was received (or dropped).
void timerDelRefWhenReceived(int* err, uint32_t* tmoRef) {
  if (moduleActive) return;
  RUVOTIMER* timer = nullptr;
  if (findTimer(err, *tmoRef, &timer) != 0) return;
  timer->recvRef = 0;
  unlink(timer);
  freeTimer(timer);
}

// A process acts only on its own timers.
int ownTimer(int* err, RuvoThreadData* td, uint32_t tmoRef, RUVOTIMER** timer, int freeResult) {
  if (!td) {
    *err = EFAULT;
    return __LINE__;
  }
  if (findTimer(err, tmoRef, timer) != 0) return freeResult;
  if ((*timer)->timoSpid != td->spid) {
    *err = EPERM;
    return __LINE__;
  }
  return 0;
}

// Takes a timer off its list; an expired one gets its signal back from the
// owner's queue.
int stopTimer(int* err, RUVOTIMER* timer) {
  uint32_t state = timer->tmoState;
  unlink(timer);
  if (state != kExpired) return 0;
  int ret = ruvorecv__delSig(err, &timer->recvRef, &timer->sigRef);
  if (ret != 0) RUVOLOG('d', "fill retInt=%i", ret);
  return ret;
}

void expire(RUVOTIMER* timer) {
  RuvoThreadData* owner = ruvothreads__find(timer->timoSpid);
  RUVOSIG__MEMBER* record = nullptr;
  int err = 0;
  if (!owner || !timer->sigRef || ruvosig__get_sigPtr(&err, timer->sigRef, &record) != 0) {
    if (!owner) RUVOLOG('w', "(timerDownPtr->timoSpid == RUVO__SPID_ILLEGAL)");
    if (!timer->sigRef) RUVOLOG('w', "(timerDownPtr->sigRef   == RUVO__REF_INVALID)");
    freeTimer(timer);
    return;
  }
  timer->tmoState = kExpired;
  appendTimer(expiredList, timer);
  record->taskRef = timer->tmoRef;
  record->received = timerDelRefWhenReceived;
  record->tm = ruvosig__tmTimeoutExpired;
  record->spidOwner = record->spidFrom = record->spidTo = owner->spid;
  int ret = ruvorecv__setSig(&err, &timer->sigRef, &timer->recvRef);
  if (ret != 0) {
    RUVOLOG('e', "line=%i, errNo=%i", ret, err);
    return;
  }
  if (timer->recvRef == 0) {
    unlink(timer);
    freeTimer(timer);
  }
}

void countSeconds(uint64_t elapsedNs) {
  timerSecondAccumulator += elapsedNs;
  uint32_t seconds = 0;
  while (timerSecondAccumulator > kNsPerSecond) {
    timerSecondAccumulator -= kNsPerSecond;
    ++seconds;
  }
  if (seconds) ruvomodule__addSeconds(seconds);
}

}  // namespace

void ruvotimo__init() {}

int ruvotimo__requ(int* err, RuvoThreadData* td, const ifSignal& sig, uint32_t ms, uint32_t* tmoRef) {
  ActiveScope active;
  *err = 0;
  if (!td || !tmoRef) {
    *err = EFAULT;
    return __LINE__;
  }
  void* data = nullptr;
  int ret = ruvoidarray__getIndexAndDataPtr(timerArray, err, tmoRef, &data, sizeof(RUVOTIMER));
  if (ret != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    return ret;
  }
  ++timersInUse;
  auto* timer = static_cast<RUVOTIMER*>(data);
  timer->tmoRef = *tmoRef;
  timer->timoSpid = td->spid;
  timer->tmo = ms;
  timer->delta = ms * kNsPerMs;
  if ((ret = ruvoreflist__insert(err, &td->timers, &timer->listRef, timer->tmoRef, nullptr)) != 0 ||
      (ret = ruvosig__get(err, &timer->sigRef, td->spid)) != 0 ||
      (ret = ruvosig__set_taskMode(err, timer->sigRef, ruvosig__tmTimeoutRunning)) != 0 ||
      (ret = ruvosig__set_ifSignal(err, timer->sigRef, sig)) != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    int keepErr = *err;
    freeTimer(timer);
    *err = keepErr;
    *tmoRef = 0;
    return ret;
  }
  insertRunning(timer);
  RUVOCLISERPRINT('t', "TIMO    in use %u ", timersInUse);
  return 0;
}

int ruvotimo__canc(int* err, RuvoThreadData* td, uint32_t tmoRef, ifSignal* sig) {
  ActiveScope active;
  *err = 0;
  RUVOTIMER* timer = nullptr;
  int ret = ownTimer(err, td, tmoRef, &timer, ruvotimo__cancFree);
  if (ret != 0) return ret;
  ret = stopTimer(err, timer);
  RUVOSIG__MEMBER* record = nullptr;
  int sigErr = 0;
  if (sig && timer->sigRef && ruvosig__get_sigPtr(&sigErr, timer->sigRef, &record) == 0) {
    record->ifSignalInValid |= ruvosig__invalidCancelled;
    *sig = record->sig;
  }
  freeTimer(timer);
  RUVOCLISERPRINT('t', "TIMO    in use %u ", timersInUse);
  return ret;
}

int ruvotimo__modi(int* err, RuvoThreadData* td, uint32_t tmoRef, uint32_t ms) {
  ActiveScope active;
  *err = 0;
  RUVOTIMER* timer = nullptr;
  int ret = ownTimer(err, td, tmoRef, &timer, ruvotimo__modiFree);
  if (ret != 0) return ret;
  if (td->traceIaSip) RUVOCLISERPRINT('t', "modi tmoRef=0x%08X", tmoRef);
  if ((ret = stopTimer(err, timer)) != 0) {
    freeTimer(timer);
    return ret;
  }
  ruvosig__set_taskMode(err, timer->sigRef, ruvosig__tmTimeoutRunning);
  timer->tmo = ms;
  timer->delta = ms * kNsPerMs;
  insertRunning(timer);
  if (td->traceIaSip) RUVOCLISERPRINT('t', "modi tmoRef=0x%08X", tmoRef);
  RUVOCLISERPRINT('t', "TIMO    in use %u ", timersInUse);
  return 0;
}

uint64_t ruvotimo__update(uint64_t elapsedNs) {
  ActiveScope active;
  if (elapsedNs == 0) return kLongestWait;
  countSeconds(elapsedNs);
  uint64_t left = elapsedNs;
  while (RUVOTIMER* timer = runList.first) {
    if (left < timer->delta) {
      timer->delta -= left;
      return timer->delta < kLongestWait ? timer->delta : kLongestWait;
    }
    left -= timer->delta;
    timer->delta = 0;
    unlink(timer);
    expire(timer);
  }
  return kLongestWait;
}

int ruvotimo__tdel(int* err, RuvoThreadData* td) {
  *err = 0;
  if (!td) {
    *err = EFAULT;
    return __LINE__;
  }
  uint32_t* refs = nullptr;
  uint32_t count = 0;
  int ret = ruvoreflist__getRefsM(err, td->timers, &refs, &count);
  if (ret != 0) return ret;
  for (uint32_t i = 0; i < count; ++i) ruvotimo__canc(err, td, refs[i], nullptr);
  if (refs) ruvoreflist__freeRefs(&refs);
  return 0;
}

uint32_t ruvotimo__inUse() { return timersInUse; }

int ruvotimo__stat(int* err, uint8_t** block) {
  auto fill = [](uint8_t* record, const void* data) {
    const auto* timer = static_cast<const RUVOTIMER*>(data);
    uint64_t untilExpiry = 0;
    if (timer->tmoState == kRunning) {
      for (const RUVOTIMER* at = runList.first; at; at = at->next) {
        untilExpiry += at->delta;
        if (at == timer) break;
      }
    }
    ruvoidarray__put(record, 0, timer->timoSpid);
    ruvoidarray__put(record, 4, timer->tmoRef);
    ruvoidarray__put(record, 8, timer->sigRef);
    ruvoidarray__put(record, 12, timer->recvRef);
    ruvoidarray__put(record, 16, timer->tmo);
    ruvoidarray__put(record, 24, timer->delta);
    ruvoidarray__put(record, 32, untilExpiry);
    ruvoidarray__put(record, 40, timer->tmoState);
  };
  return ruvoidarray__statBlock(err, block, timerArray, ruvocliserstat__timeouts, ruvocliserstat__timeoutSize, fill);
}
