#include "ruvolibmodule.h"

#include "ruvolibbuffer.h"
#include "ruvolibconn.h"
#include "ruvolibthread.h"
#include "ruvocliserprint.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

pthread_mutex_t tableMutex = PTHREAD_MUTEX_INITIALIZER;
ruvolibmodule__Slot moduleSlots[ruvolibmodule__count];

void memoryFatal(const char* file, int line, int module, int errNo, const char* text) {
  RUVOCLISERPRINT('F', "%s:%i mNo=%i errNo=%i =%s", file, line, module, errNo, text);
}

void memoryError(const char* file, int line, int module, int errNo, const char* text) {
  RUVOCLISERPRINT('E', "%s:%i mNo=%i errNo=%i =%s", file, line, module, errNo, text);
}

void memoryDebug(const char* file, int line, int module, int errNo, const char* text) {
  RUVOCLISERPRINT('D', "%s:%i mNo=%i errNo=%i =%s", file, line, module, errNo, text);
}

void ruvolib__init() {
  static bool logged = false;
  if (logged) return;
  logged = true;
  if (ruvocliserprint__withSyslog) ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "ruvolib__init(  )");
}

// Reads one field of a slot under its mutex.
template <class F>
int readSlot(int* error, int module, F read) {
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(module);
  if (slot == nullptr || pthread_mutex_lock(&slot->mutex) != 0) {
    if (error != nullptr) *error = EFAULT;
    return __LINE__;
  }
  read(*slot);
  pthread_mutex_unlock(&slot->mutex);
  return 0;
}

}  // namespace

int32_t ruvolibmodule__gettid() { return static_cast<int32_t>(syscall(SYS_gettid)); }

ruvolibmodule__Slot* ruvolibmodule__slot(int module) {
  if (module < 0 || module >= ruvolibmodule__count) return nullptr;
  return &moduleSlots[module];
}

int ruvolibmodule__init(int* error) {
  for (int module = 0; module < ruvolibmodule__count; ++module) {
    ruvolibmodule__Slot& slot = moduleSlots[module];
    slot.name[0] = '\0';
    slot.processPid = 0;
    slot.endpointCount = 0;
    slot.endpoints = nullptr;
    slot.reader = nullptr;
    slot.readerRunning = false;
    pthread_cond_init(&slot.readerEnded, nullptr);
    pthread_mutex_init(&slot.turnMutex, nullptr);
    pthread_condattr_t monotonic;
    pthread_condattr_init(&monotonic);
    pthread_condattr_setclock(&monotonic, CLOCK_MONOTONIC);
    pthread_cond_init(&slot.turnFree, &monotonic);
    pthread_condattr_destroy(&monotonic);
    const int result = pthread_mutex_init(&slot.mutex, nullptr);
    if (result != 0) {
      if (error != nullptr) *error = result;
      return result;
    }
    if (module < ruvolib__module) continue;
    ruvoclisermemory__init(1, module, memoryFatal, memoryError, memoryDebug);
    ruvolibbuffer__init(error, module);
    slot.serverDown = 0;
    slot.downAnnounced = 0;
    slot.streamEnded = 0;
    slot.reference = 0;
    slot.spidTable = nullptr;
    slot.spidTableSize = 0;
    ruvolib__init();
  }
  return 0;
}

int ruvolibmodule__newThread(int* error, int* module, const char* moduleName) {
  if (module == nullptr) return 129;
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(*module);
  if (slot == nullptr) {
    if (error != nullptr) *error = EINVAL;
    return 136;
  }
  pthread_mutex_lock(&tableMutex);
  pthread_mutex_lock(&slot->mutex);
  const bool first = slot->endpointCount == 0;
  ++slot->endpointCount;
  if (first) {
    std::strncpy(slot->name, moduleName != nullptr ? moduleName : "", ruvolibmodule__nameMax - 1);
    slot->name[ruvolibmodule__nameMax - 1] = '\0';
    slot->processPid = ruvolibmodule__gettid();
    slot->streamEnded = 0;
    slot->downAnnounced = 0;
  }
  pthread_mutex_unlock(&slot->mutex);
  int result = 0;
  if (first && ruvolibthread__init(error, module) != 0) {
    pthread_mutex_lock(&slot->mutex);
    --slot->endpointCount;
    pthread_mutex_unlock(&slot->mutex);
    result = 186;
  }
  pthread_mutex_unlock(&tableMutex);
  return result;
}

void ruvolibmodule__addEndpoint(int module, RuvoLibEndpoint* endpoint) {
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(module);
  pthread_mutex_lock(&slot->mutex);
  endpoint->nextInModule = slot->endpoints;
  slot->endpoints = endpoint;
  pthread_mutex_unlock(&slot->mutex);
}

int ruvolibmodule__delThread(int* error, RuvoLibEndpoint* endpoint) {
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(endpoint != nullptr ? endpoint->module : -1);
  if (slot == nullptr) {
    if (error != nullptr) *error = EFAULT;
    return __LINE__;
  }
  pthread_mutex_lock(&tableMutex);
  pthread_mutex_lock(&slot->mutex);
  for (RuvoLibEndpoint** link = &slot->endpoints; *link != nullptr; link = &(*link)->nextInModule) {
    if (*link == endpoint) {
      *link = endpoint->nextInModule;
      break;
    }
  }
  ruvolibthread__forgetEndpoint(*slot, endpoint);
  const bool last = slot->endpointCount > 0 && --slot->endpointCount == 0;
  pthread_mutex_unlock(&slot->mutex);
  // The reader may be handing this endpoint an answer right now.
  pthread_mutex_lock(&endpoint->mutex);
  pthread_mutex_unlock(&endpoint->mutex);
  if (last) {
    ruvolibconn__exit(endpoint->module);
    ruvolibthread__stop(endpoint->module);
  }
  pthread_mutex_unlock(&tableMutex);
  return 0;
}

int ruvolibmodule__getNameLen(int* error, int module, uint32_t* length) {
  return readSlot(error, module,
                  [&](ruvolibmodule__Slot& slot) { *length = static_cast<uint32_t>(std::strlen(slot.name) + 1); });
}

int ruvolibmodule__getProcPid(int* error, int module, int32_t* pid) {
  return readSlot(error, module, [&](ruvolibmodule__Slot& slot) { *pid = slot.processPid; });
}

int ruvolibmodule__getThreadCounter(int* error, int module, uint16_t* count) {
  return readSlot(error, module, [&](ruvolibmodule__Slot& slot) { *count = slot.endpointCount; });
}
