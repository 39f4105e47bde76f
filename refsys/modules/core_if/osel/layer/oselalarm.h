#pragma once
// Alarms: a signal that the layer's alarm server thread sends to the
// requesting thread at a wall-clock time, once or periodically. Each firing
// sends a copy of the requester's signal with the alarm id in bytes 4-7 and
// the firing time (seconds since the epoch, 64 bits, host order) in bytes
// 8-15.

#include <cstdint>
#include <ctime>

// Filled by a request: the signal's number and the alarm id; all 0 after a
// failed request.
struct OselAlarmHandle {
  uint32_t sigNo;
  uint32_t alarmId;
  uint32_t spare;
};

enum : uint32_t {
  oselAlarmMaxMinutes = 1440,
  oselAlarmMinSigSize = 16,  // number, alarm id, firing time
};

// Requests answer 1, or 0 with a zeroed handle; on success the signal
// belongs to the alarm, on failure it stays with the caller. A signal of
// fewer than 16 bytes is refused: the firing writes 16.
// Every minutes × 60 s, first at now + period on a full local minute.
int osel_requestAlarmPeriod(OselAlarmHandle* handle, uint16_t minutes, void* sig);
// First at when (seconds since the epoch); periodSeconds 0: once.
int osel_requestAlarmT(OselAlarmHandle* handle, const time_t* when, uint32_t periodSeconds, void* sig);
// First at the local broken-down time.
int osel_requestAlarmTm(OselAlarmHandle* handle, const struct tm* when, uint32_t periodSeconds, void* sig);

// The alarm's stored signal, which is the caller's again; null when the
// handle is null, the alarm is not the caller's, has fired once or was
// cancelled before. The alarm no longer fires.
void* osel_cancelAlarm(OselAlarmHandle* handle);

// First due time of osel_requestAlarmPeriod at now; -1 when it cannot be
// converted.
int64_t oselalarm__periodDue(time_t now, uint16_t minutes);

void oselalarm_doStaticInitialisaion();

// Body of the layer thread "osel_alarmSrv": a pass every second.
void osel_alarmSrv();
// One pass of the server at now.
void oselalarm__pass(int64_t now);

// Asked by the receive for every signal: true when it belongs to a
// cancelled alarm of thread tid (the receive then drops it).
bool osel_alarmServerIsMessageCanceledAlarm(uint32_t tid, uint32_t sigNo, uint32_t alarmId);

// Removes every alarm of thread tid; called while the thread ends.
void osel_alarmServerCleanupAlarmList(uint32_t tid);
