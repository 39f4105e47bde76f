#include "oselthreadprio.h"

#include "oselerroroutput.h"
#include "oselramlog.h"
#include "oselthreaddata.h"
#include "runSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace {

const int topLinuxPriority = 80;
const int32_t lowestPriority = 30;

bool setFifo(pthread_t thread, int32_t priority) {
  if (runsettings__noRealTime()) return true;
  int policy = 0;
  sched_param parameter{};
  int status = pthread_getschedparam(thread, &policy, &parameter);
  if (status != 0) {
    oselramlog__printf("[OSEL] --- [ERROR] pthread_getschedparam status = %d, errno = %d, %s\n", status, errno,
                       strerror(errno));
    return false;
  }
  parameter.sched_priority = mapOsePrioToLinuxPrio(priority);
  status = pthread_setschedparam(thread, SCHED_FIFO, &parameter);
  if (status != 0) {
    oselramlog__printf("[OSEL] --- [ERROR] pthread_setschedparam SCHED_FIFO  status = %d, errno = %d, %s\n",
                       status, status, strerror(status));
    return false;
  }
  return true;
}

// The thread's Linux priority mapped back; without real-time scheduling the
// record's priority stands for it.
int32_t currentPriority(pthread_t thread, int32_t recorded) {
  if (runsettings__noRealTime()) return mapLinuxPrioToOsePrio(mapOsePrioToLinuxPrio(recorded));
  int policy = 0;
  sched_param parameter{};
  pthread_getschedparam(thread, &policy, &parameter);
  return mapLinuxPrioToOsePrio(parameter.sched_priority);
}

int32_t currentPriority(const OselThreadData* data) { return currentPriority(td_getThread(data), td_getPriority(data)); }

int32_t setPriority(OselThreadData* data, int32_t priority) {
  const int32_t old = currentPriority(data);
  if (setFifo(td_getThread(data), priority)) td_setPriority(data, priority);
  return old;
}

}  // namespace

int mapOsePrioToLinuxPrio(int32_t priority) { return topLinuxPriority - std::min(priority, lowestPriority); }

int32_t mapLinuxPrioToOsePrio(int linuxPriority) { return std::min(topLinuxPriority - linuxPriority, lowestPriority); }

void configureThreadPriority(int32_t priority) { setFifo(pthread_self(), priority); }

int32_t osel_setPrioOfCallingThread(int32_t priority) {
  OselThreadData* data = getThreadData();
  if (data == nullptr) return -1;
  if (priority < 0) {
    const int32_t old = currentPriority(data);
    oselerror__printf("[OSEL] Error, trying to change priority of interrupt thread or hdAnaProc, this is not allowed, returning oldPrio=%d\n",
                      old);
    return old;
  }
  return setPriority(data, priority);
}

int32_t osel_setPrioToThread(int32_t priority, uint32_t tid) {
  // Another thread's record may go with its thread: only a copy is read.
  OselThreadData copy;
  if (!td_copyFromTid(tid, &copy)) return -1;
  const int32_t old = currentPriority(copy.thread, copy.priority);
  if (priority < 0) {
    oselerror__printf("[OSEL] Error, trying to change priority of interrupt thread or hdAnaProc (tid=%d), this is not allowed, returning oldPrio=%d\n",
                      static_cast<int>(tid), old);
    return old;
  }
  if (setFifo(copy.thread, priority)) td_setPrioToTid(priority, tid);
  return old;
}

int32_t osel_getPrioFromCallingThread() {
  const OselThreadData* data = getThreadData();
  return data != nullptr ? td_getPriority(data) : 0;
}

int32_t osel_getPrioFromThread(uint32_t tid) { return td_getPrioFromTid(tid); }
