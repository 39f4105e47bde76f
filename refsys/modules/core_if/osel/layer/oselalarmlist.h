#pragma once
// The alarm records and their two lists: per thread the list of its alarms
// (head and tail in the thread record), and the list of threads that have
// alarms. Both lists have their own recursive mutex; callers that need both
// take the alarm-list mutex first.

#include "oselmutex.h"

#include <cstdint>
#include <vector>

struct OselAlarm {
  uint32_t sigNo;
  uint32_t period;  // seconds; 0: once
  int32_t removalCountdown;
  void* storedSig;  // owned by the alarm until cancelled or freed
  int64_t due;      // seconds since the epoch
  uint32_t receiver;
  uint32_t alarmId;
  uint8_t cancelled;
  uint8_t toBeRemoved;
  uint8_t firedOnce;
  OselAlarm* next;
};

enum : int32_t { oselAlarmRemovalPasses = 120 };

void oselalarmlist__doStaticInitialisaion();

// Holds the alarm-list mutex for its lifetime.
class OselAlarmListLock : public OselMutexLock {
 public:
  OselAlarmListLock();
};

// The calling thread's alarm list, and that of a thread id (null when the
// thread has no record).
OselAlarm* osel_getAlarmListHeadP();
OselAlarm* osel_getAlarmListTailP();
void osel_setAlarmListHeadP(OselAlarm* alarm);
void osel_setAlarmListTailP(OselAlarm* alarm);
OselAlarm* osel_getAlarmListHeadPFromTid(uint32_t tid);
OselAlarm* osel_getAlarmListTailPFromTid(uint32_t tid);
void osel_setAlarmListHeadPFromTid(uint32_t tid, OselAlarm* alarm);
void osel_setAlarmListTailPFromTid(uint32_t tid, OselAlarm* alarm);

// Appends a new alarm to the calling thread's list (the thread joins the
// list of threads with alarms); 0 when there is no memory or no record.
int addToAlarmList(uint32_t alarmId, int64_t due, uint32_t period, void* sig);

// Unlinks alarm from the list of thread tid (the thread leaves the list of
// threads with alarms with its last one) and answers the alarm's stored
// signal; the record itself is freed. An alarm not in that list is left
// alone (null).
void* oselalarmlist__remove(uint32_t tid, OselAlarm* alarm);

// Alarm ids: the counter starts at 1000 (at the initialisation and at the
// server's start, unless requests have taken ids already: an id is never
// given twice); each request takes the next one.
void oselalarmlist__startIds();
uint32_t oselalarmlist__nextId();

// True while any thread has alarms.
bool oselalarmlist__anyRequested();

// The thread ids with alarms, in list order.
std::vector<uint32_t> oselalarmlist__threads();
