// Alarm requests and their cancel, by the requesting thread.

#include "oselalarm.h"

#include "oselalarmlist.h"
#include "oselsignal.h"

namespace {

int request(OselAlarmHandle* handle, int64_t due, uint32_t periodSeconds, void* sig) {
  if (handle == nullptr) return 0;
  *handle = OselAlarmHandle{};
  if (due < 0 || sig == nullptr || osel_sigSize(&sig) < oselAlarmMinSigSize) return 0;
  const uint32_t alarmId = oselalarmlist__nextId();
  if (addToAlarmList(alarmId, due, periodSeconds, sig) == 0) return 0;
  handle->sigNo = oselsignal__number(sig);
  handle->alarmId = alarmId;
  return 1;
}

}  // namespace

int64_t oselalarm__periodDue(time_t now, uint16_t minutes) {
  const time_t next = now + static_cast<time_t>(minutes) * 60;
  struct tm local {};
  if (localtime_r(&next, &local) == nullptr) return -1;
  local.tm_sec = 0;
  return static_cast<int64_t>(mktime(&local));
}

int osel_requestAlarmPeriod(OselAlarmHandle* handle, uint16_t minutes, void* sig) {
  if (minutes > oselAlarmMaxMinutes) {
    if (handle != nullptr) *handle = OselAlarmHandle{};
    return 0;
  }
  return request(handle, oselalarm__periodDue(time(nullptr), minutes), static_cast<uint32_t>(minutes) * 60, sig);
}

int osel_requestAlarmT(OselAlarmHandle* handle, const time_t* when, uint32_t periodSeconds, void* sig) {
  return request(handle, when != nullptr ? static_cast<int64_t>(*when) : -1, periodSeconds, sig);
}

int osel_requestAlarmTm(OselAlarmHandle* handle, const struct tm* when, uint32_t periodSeconds, void* sig) {
  if (when == nullptr) return request(handle, -1, periodSeconds, sig);
  struct tm local = *when;
  return request(handle, static_cast<int64_t>(mktime(&local)), periodSeconds, sig);
}

void* osel_cancelAlarm(OselAlarmHandle* handle) {
  if (handle == nullptr) return nullptr;
  OselAlarmListLock locked;
  for (OselAlarm* alarm = osel_getAlarmListHeadP(); alarm != nullptr; alarm = alarm->next) {
    if (alarm->alarmId != handle->alarmId) continue;
    alarm->cancelled = 1;
    // Handed back once; the alarm no longer owns it.
    void* stored = alarm->storedSig;
    alarm->storedSig = nullptr;
    return stored;
  }
  return nullptr;
}
