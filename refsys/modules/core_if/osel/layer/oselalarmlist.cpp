#include "oselalarmlist.h"

#include "oselmutex.h"
#include "oselthreaddata.h"

#include <new>
#include <pthread.h>

namespace {

struct AlarmThread {
  uint32_t tid;
  AlarmThread* next;
};

pthread_mutex_t alarmListMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
pthread_mutex_t alarmThreadListMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
AlarmThread* alarmThreads = nullptr;
int alarmsRequested = 0;
const uint32_t firstIdBase = 1000;
uint32_t alarmIdCounter = 0;  // read without the lock by the receive's quick check

void addThread(uint32_t tid) {
  OselMutexLock locked(&alarmThreadListMutex);
  AlarmThread** link = &alarmThreads;
  for (; *link != nullptr; link = &(*link)->next) {
    if ((*link)->tid == tid) return;
  }
  *link = new (std::nothrow) AlarmThread{tid, nullptr};
  if (*link != nullptr) __atomic_store_n(&alarmsRequested, 1, __ATOMIC_RELEASE);
}

void removeThread(uint32_t tid) {
  OselMutexLock locked(&alarmThreadListMutex);
  for (AlarmThread** link = &alarmThreads; *link != nullptr; link = &(*link)->next) {
    if ((*link)->tid != tid) continue;
    AlarmThread* gone = *link;
    *link = gone->next;
    delete gone;
    break;
  }
  if (alarmThreads == nullptr) __atomic_store_n(&alarmsRequested, 0, __ATOMIC_RELEASE);
}

OselAlarm* headOf(OselThreadData* data) { return data != nullptr ? td_getAlarmHead(data) : nullptr; }
OselAlarm* tailOf(OselThreadData* data) { return data != nullptr ? td_getAlarmTail(data) : nullptr; }
void setHeadOf(OselThreadData* data, OselAlarm* alarm) {
  if (data != nullptr) td_setAlarmHead(data, alarm);
}
void setTailOf(OselThreadData* data, OselAlarm* alarm) {
  if (data != nullptr) td_setAlarmTail(data, alarm);
}

}  // namespace

void oselalarmlist__doStaticInitialisaion() {
  oselmutex__initRecursivePi(&alarmListMutex);
  oselmutex__initRecursivePi(&alarmThreadListMutex);
  oselalarmlist__startIds();
}

OselAlarmListLock::OselAlarmListLock() : OselMutexLock(&alarmListMutex) {}

OselAlarm* osel_getAlarmListHeadP() { return headOf(getThreadData()); }
OselAlarm* osel_getAlarmListTailP() { return tailOf(getThreadData()); }
void osel_setAlarmListHeadP(OselAlarm* alarm) { setHeadOf(getThreadData(), alarm); }
void osel_setAlarmListTailP(OselAlarm* alarm) { setTailOf(getThreadData(), alarm); }
// Another thread's record is used only under the lock its lookup took, since
// the record goes with its thread.
OselAlarm* osel_getAlarmListHeadPFromTid(uint32_t tid) {
  OselThreadDataLock locked;
  return headOf(td_getThreadDataFromTid(tid));
}
OselAlarm* osel_getAlarmListTailPFromTid(uint32_t tid) {
  OselThreadDataLock locked;
  return tailOf(td_getThreadDataFromTid(tid));
}
void osel_setAlarmListHeadPFromTid(uint32_t tid, OselAlarm* alarm) {
  OselThreadDataLock locked;
  setHeadOf(td_getThreadDataFromTid(tid), alarm);
}
void osel_setAlarmListTailPFromTid(uint32_t tid, OselAlarm* alarm) {
  OselThreadDataLock locked;
  setTailOf(td_getThreadDataFromTid(tid), alarm);
}

int addToAlarmList(uint32_t alarmId, int64_t due, uint32_t period, void* sig) {
  OselThreadData* data = getThreadData();
  if (data == nullptr) return 0;
  OselAlarm* alarm = new (std::nothrow)
      OselAlarm{0, period, oselAlarmRemovalPasses, sig, due, 0, alarmId, 0, 0, 0, nullptr};
  if (alarm == nullptr) return 0;
  OselAlarmListLock locked;
  addThread(td_getTid(data));
  OselAlarm* tail = tailOf(data);
  if (tail == nullptr) {
    setHeadOf(data, alarm);
  } else {
    tail->next = alarm;
  }
  setTailOf(data, alarm);
  return 1;
}

void* oselalarmlist__remove(uint32_t tid, OselAlarm* alarm) {
  OselAlarmListLock locked;
  const OselThreadDataLock recordLocked;
  OselThreadData* data = td_getThreadDataFromTid(tid);
  OselAlarm* previous = nullptr;
  OselAlarm* walk = headOf(data);
  for (; walk != nullptr && walk != alarm; walk = walk->next) previous = walk;
  if (walk == nullptr) return nullptr;  // not in that list: left alone
  if (previous == nullptr) {
    setHeadOf(data, alarm->next);
  } else {
    previous->next = alarm->next;
  }
  if (tailOf(data) == alarm) setTailOf(data, previous);
  if (headOf(data) == nullptr) removeThread(tid);
  void* stored = alarm->storedSig;
  delete alarm;
  return stored;
}

void oselalarmlist__startIds() {
  uint32_t unused = 0;
  __atomic_compare_exchange_n(&alarmIdCounter, &unused, firstIdBase, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED);
}

uint32_t oselalarmlist__nextId() { return __atomic_add_fetch(&alarmIdCounter, 1u, __ATOMIC_RELAXED); }

bool oselalarmlist__anyRequested() { return __atomic_load_n(&alarmsRequested, __ATOMIC_ACQUIRE) != 0; }

std::vector<uint32_t> oselalarmlist__threads() {
  OselMutexLock locked(&alarmThreadListMutex);
  std::vector<uint32_t> tids;
  for (const AlarmThread* walk = alarmThreads; walk != nullptr; walk = walk->next) tids.push_back(walk->tid);
  return tids;
}
