#include "oselalarm.h"

#include "oselalarmlist.h"
#include "oseldelay.h"
#include "oselnocancel.h"
#include "oselsignal.h"
#include "oselthreaddata.h"

#include <cstring>
#include <ctime>
#include <pthread.h>

namespace {

const int64_t passMs = 1000;

int64_t monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void freeStored(void* stored) {
  if (stored != nullptr) osel_freeSig(&stored);
}

void fire(OselAlarm* alarm, int64_t now) {
  if (alarm->receiver == 0) {
    alarm->receiver = osel_sender(&alarm->storedSig);
    alarm->sigNo = oselsignal__number(alarm->storedSig);
  }
  void* copy = osel_allocCopyOfSig(&alarm->storedSig);
  if (copy != nullptr) {
    uint8_t* bytes = static_cast<uint8_t*>(copy);
    memcpy(bytes + 4, &alarm->alarmId, sizeof alarm->alarmId);
    memcpy(bytes + 8, &now, sizeof now);
    osel_sendSigToThreadIdWithSender(alarm->receiver, alarm->receiver, &copy);
    freeStored(copy);  // a receiver without record takes nothing
  }
  if (alarm->period != 0) {
    alarm->due = now + alarm->period;
  } else {
    alarm->firedOnce = 1;
    freeStored(alarm->storedSig);
    alarm->storedSig = nullptr;
  }
}

// One thread's alarms; a removal starts the walk again at the head.
void walkThread(uint32_t tid, int64_t now) {
  OselAlarm* alarm = osel_getAlarmListHeadPFromTid(tid);
  while (alarm != nullptr) {
    if (alarm->toBeRemoved || alarm->firedOnce) {
      if (alarm->removalCountdown == 0) {
        freeStored(oselalarmlist__remove(tid, alarm));
        alarm = osel_getAlarmListHeadPFromTid(tid);
        continue;
      }
      --alarm->removalCountdown;
    }
    if (!alarm->cancelled && !alarm->firedOnce && alarm->due <= now) fire(alarm, now);
    // A cancelled alarm that never fired once goes at once, also when the
    // cancel came in the second of its due time.
    if (alarm->cancelled && !alarm->firedOnce) {
      freeStored(oselalarmlist__remove(tid, alarm));
      alarm = osel_getAlarmListHeadPFromTid(tid);
      continue;
    }
    alarm = alarm->next;
  }
}

}  // namespace

void oselalarm_doStaticInitialisaion() { oselalarmlist__doStaticInitialisaion(); }

void oselalarm__pass(int64_t now) {
  OselAlarmListLock locked;
  for (uint32_t tid : oselalarmlist__threads()) walkThread(tid, now);
}

void osel_alarmSrv() {
  oselalarmlist__startIds();
  int64_t lastPassMs = 0;
  for (;;) {
    // Cancelled only while it waits: never inside a pass, holding the lists.
    const int64_t waitMs = passMs - lastPassMs;
    if (waitMs > 0) oseldelay__cancellableMs(waitMs);
    int previous = 0;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous);
    const int64_t start = monotonicMs();
    oselalarm__pass(static_cast<int64_t>(time(nullptr)));
    lastPassMs = monotonicMs() - start;
    pthread_setcancelstate(previous, nullptr);
  }
}

bool osel_alarmServerIsMessageCanceledAlarm(uint32_t tid, uint32_t sigNo, uint32_t alarmId) {
  if (!oselalarmlist__anyRequested()) return false;
  OselAlarmListLock locked;
  for (OselAlarm* alarm = osel_getAlarmListHeadPFromTid(tid); alarm != nullptr; alarm = alarm->next) {
    if (alarm->receiver != tid || alarm->sigNo != sigNo || alarm->alarmId != alarmId) continue;
    if (alarm->cancelled) {
      alarm->toBeRemoved = 1;
      return true;
    }
    if (alarm->period == 0) {
      // Delivered: the server removes it after its countdown.
      alarm->cancelled = 1;
      alarm->toBeRemoved = 1;
    }
    return false;
  }
  return false;
}

void osel_alarmServerCleanupAlarmList(uint32_t tid) {
  // The ending thread no longer finds its record through the key; its
  // endpoint, while still open, frees the stored signals.
  OselThreadData copy;
  RuvoLibEndpoint* linx = td_copyFromTid(tid, &copy) ? copy.linx : nullptr;
  OselAlarmListLock locked;
  for (OselAlarm* alarm = osel_getAlarmListHeadPFromTid(tid); alarm != nullptr;
       alarm = osel_getAlarmListHeadPFromTid(tid)) {
    void* stored = oselalarmlist__remove(tid, alarm);
    if (stored == nullptr) continue;
    if (getLinx() != nullptr) {
      osel_freeSig(&stored);
    } else if (ruvolib__isOwnHandle(linx)) {
      OselNoCancel noCancel;
      ruvo__free_bufFL(__FILE_NAME__, __LINE__, linx, &stored);
    }
  }
}
