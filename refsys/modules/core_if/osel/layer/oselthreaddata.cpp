#include "oselthreaddata.h"

#include "oselmutex.h"
#include "oselthread.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

pthread_mutex_t threadDataMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
OselThreadData* head = nullptr;
OselThreadData* tail = nullptr;

pthread_once_t keyOnce = PTHREAD_ONCE_INIT;
pthread_key_t threadDataKey;

void createThreadDataKey() { pthread_key_create(&threadDataKey, cleanupThreadData); }


template <typename Match>
OselThreadData* find(Match match) {
  OselMutexLock locked(&threadDataMutex);
  for (OselThreadData* data = head; data != nullptr; data = data->next) {
    if (match(data)) return data;
  }
  return nullptr;
}

// Thread id 0 finds the first record whose remote thread id is 0: the main
// thread's.
bool matchesTid(const OselThreadData* data, uint32_t tid) { return data->tid == tid || data->remoteTid == tid; }

}  // namespace

void oseltd_doStaticInitialisaion() { oselmutex__initRecursivePi(&threadDataMutex); }

#define OSEL_TD_DEFINE(Name, Type, field)               \
  Type td_get##Name(const OselThreadData* data) {       \
    OselMutexLock locked(&threadDataMutex);             \
    return data->field;                                 \
  }                                                     \
  void td_set##Name(OselThreadData* data, Type value) { \
    OselMutexLock locked(&threadDataMutex);             \
    data->field = value;                                \
  }
OSEL_TD_FIELDS(OSEL_TD_DEFINE)
#undef OSEL_TD_DEFINE

bool td_setName(OselThreadData* data, const char* name) {
  if (strlen(name) >= oselThreadNameSize) return false;
  OselMutexLock locked(&threadDataMutex);
  snprintf(data->name, sizeof data->name, "%s", name);
  return true;
}

void td_getName(const OselThreadData* data, char* buffer) {
  OselMutexLock locked(&threadDataMutex);
  snprintf(buffer, oselThreadNameSize, "%s", data->name);
}

OselThreadData* td_newThreadData() { return static_cast<OselThreadData*>(calloc(1, sizeof(OselThreadData))); }

void td_deleteThreadData(OselThreadData** data) {
  free(*data);
  *data = nullptr;
}

void td_addThreadData(OselThreadData* data) {
  OselMutexLock locked(&threadDataMutex);
  data->next = nullptr;
  data->previous = tail;
  if (tail != nullptr) tail->next = data;
  else head = data;
  tail = data;
}

void td_removeThreadData(OselThreadData* data) {
  OselMutexLock locked(&threadDataMutex);
  if (data->previous != nullptr) data->previous->next = data->next;
  else if (head == data) head = data->next;
  else return;  // not in the list
  if (data->next != nullptr) data->next->previous = data->previous;
  else tail = data->previous;
  data->next = data->previous = nullptr;
}

OselThreadData* td_getThreadDataFromSpid(uint32_t spid) {
  return find([spid](const OselThreadData* data) { return spid != 0 && data->spid == spid; });
}

uint32_t td_getTidFromSpid(uint32_t spid) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromSpid(spid);
  return data != nullptr ? data->tid : 0;
}

OselThreadData* td_getThreadDataFromTid(uint32_t tid) {
  return find([tid](const OselThreadData* data) { return matchesTid(data, tid); });
}

pthread_t td_getThreadFromTid(uint32_t tid) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromTid(tid);
  return data != nullptr ? data->thread : pthread_t();
}

uint32_t td_getSpidFromTid(uint32_t tid) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromTid(tid);
  return data != nullptr ? data->spid : 0;
}

void td_getNameFromTid(uint32_t tid, char* buffer) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromTid(tid);
  snprintf(buffer, oselThreadNameSize, "%s", data != nullptr ? data->name : "");
}

int32_t td_getPrioFromTid(uint32_t tid) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromTid(tid);
  return data != nullptr ? data->priority : -1;
}

uint32_t td_getThreadTypeFromTid(uint32_t tid) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromTid(tid);
  return data != nullptr ? data->threadType : 0;
}

int32_t td_setPrioToTid(int32_t priority, uint32_t tid) {
  OselMutexLock locked(&threadDataMutex);
  OselThreadData* data = td_getThreadDataFromTid(tid);
  if (data == nullptr) return 0;
  const int32_t old = data->priority;
  data->priority = priority;
  return old;
}

OselThreadData* td_getThreadDataFromName(const char* name) {
  return find([name](const OselThreadData* data) { return strcmp(data->name, name) == 0; });
}

uint32_t td_getTidFromName(const char* name) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromName(name);
  return data != nullptr ? data->tid : 0;
}

OselThreadData* td_getThreadDataFromThread(pthread_t thread) {
  return find([thread](const OselThreadData* data) { return pthread_equal(data->thread, thread) != 0; });
}

uint32_t td_getTidFromThread(pthread_t thread) {
  OselMutexLock locked(&threadDataMutex);
  const OselThreadData* data = td_getThreadDataFromThread(thread);
  return data != nullptr ? data->tid : 0;
}

namespace {

bool copyOf(const OselThreadData* data, OselThreadData* copy) {
  if (data == nullptr) return false;
  *copy = *data;
  copy->next = copy->previous = nullptr;
  return true;
}

}  // namespace

bool td_copyFromThread(pthread_t thread, OselThreadData* copy) {
  OselMutexLock locked(&threadDataMutex);
  return copyOf(td_getThreadDataFromThread(thread), copy);
}

bool td_copyFromTid(uint32_t tid, OselThreadData* copy) {
  OselMutexLock locked(&threadDataMutex);
  return copyOf(td_getThreadDataFromTid(tid), copy);
}

OselThreadDataLock::OselThreadDataLock() { pthread_mutex_lock(&threadDataMutex); }
OselThreadDataLock::~OselThreadDataLock() { pthread_mutex_unlock(&threadDataMutex); }

OselThreadData* getThreadData() {
  pthread_once(&keyOnce, createThreadDataKey);
  return static_cast<OselThreadData*>(pthread_getspecific(threadDataKey));
}

void oseltd__setThreadData(OselThreadData* data) {
  pthread_once(&keyOnce, createThreadDataKey);
  pthread_setspecific(threadDataKey, data);
}

RuvoLibEndpoint* getLinx() {
  const OselThreadData* data = getThreadData();
  return data != nullptr ? td_getLinx(data) : nullptr;
}
