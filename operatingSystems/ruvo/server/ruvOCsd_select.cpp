#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <sys/socket.h>

#include "ruvOCsdBase.h"
#include "ruvOCsd_internal.h"
#include "ruvocliserbase.h"
#include "ruvocliserthread.h"

namespace {

constexpr long kMinWaitUs = 10000;
constexpr long kLowestMaxUs = 20000;
constexpr long kHighestMaxUs = 999999;
constexpr uint64_t kSecondNs = 1000000000ull;
constexpr uint64_t kLongestNextNs = 999999999ull;
constexpr int kTimeOutSlots = 4;
constexpr uint32_t kTraceEvery = 200;

struct TimeOutSlot {
  int* flag;
  RuvOCsdTimeOutCallback callback;
  void* user;
};

RuvOCsdTimeFunction timeFunction;
long maxTimeOutValue = kHighestMaxUs;
uint64_t startNs;
uint64_t lastPassNs;
uint64_t nowNs;
uint64_t secondAccumulator;
uint64_t passes;
uint32_t writeChecks;
uint32_t readChecks;
TimeOutSlot timeOutSlots[kTimeOutSlots];
fd_set workingRead;
fd_set workingWrite;

uint64_t timingJobs(uint64_t elapsed) {
  secondAccumulator += elapsed;
  uint32_t seconds = 0;
  while (secondAccumulator > kSecondNs) {
    secondAccumulator -= kSecondNs;
    ++seconds;
  }
  if (seconds) {
    ruvOCsd__releaseTick(seconds);
    ruvOCsd_Base__addSeconds(seconds);
  }
  uint64_t next = timeFunction(nowNs, elapsed);
  return next < kLongestNextNs ? next : kLongestNextNs;
}

// Brings the timers up to the present; gives the nanoseconds until the next
// timed event.
uint64_t timingPass() {
  nowNs = ruvocliserthread__monotonicNs();
  uint64_t elapsed = nowNs - lastPassNs;
  lastPassNs = nowNs;
  return timingJobs(elapsed);
}

void timingBeforeWait(timeval* timeout) {
  if (timeout->tv_sec) {
    timeout->tv_sec = 0;
    timeout->tv_usec = kHighestMaxUs;
  }
  long next = long(timingPass() / 1000);
  if (next < timeout->tv_usec) timeout->tv_usec = next;
  long spent = long((ruvocliserthread__monotonicNs() - nowNs) / 1000);
  timeout->tv_usec = timeout->tv_usec > spent ? timeout->tv_usec - spent : 0;
}

// The timers are brought up to date after the wait as before it: a timer that
// a request read in this pass starts would otherwise be charged with the wait
// that came before the request, and an idle server's wait lasts up to a second.
void timingAfterWait() { timingPass(); }

bool closeIfAsked(RuvOCsdRecord* record) {
  if (record->closeRequests || record->ioErrors) {
    ruvOCsd__closeRecord(record);
    return true;
  }
  return false;
}

void writeScan() {
  ruvOCsd__forEach([](RuvOCsdRecord* record) {
    if (closeIfAsked(record)) return;
    if (record->writeMember < 0 || !FD_ISSET(record->sd, &workingWrite)) return;
    ++record->writeReady;
    if (++writeChecks % kTraceEvery == 0) RUVOCSD_TRACE("write set check counter=%u", writeChecks);
    if (record->isListener || !record->connection.connect) return;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(record->sd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
      RUVOCSD_TRACE("%s %-24s SO_ERROR errNo=%i %s", ruvOCsd_Base__sdText(record->sd), record->label, errno,
                    strerror(errno));
      return;
    }
    if (error) {
      ++record->connectErrors;
      RUVOCSD_TRACE("%s %-24s indicates errNo=%i %s errCnt=%i", ruvOCsd_Base__sdText(record->sd),
                    record->label, error, strerror(error), int(record->connectErrors));
      return;
    }
    record->connectErrors = 0;
    ruvOCsd__connectStep(record);
    ruvOCsd__removeFromSet(record, true);
  });
}

int spareSd = -1;

// Out of descriptors the listener would stay readable and the loop would spin:
// the waiting connection is taken with the spare descriptor and dropped.
void dropPendingConnection(RuvOCsdRecord* listener) {
  if (spareSd >= 0) close(spareSd);
  int sd = accept(listener->sd, nullptr, nullptr);
  if (sd >= 0) close(sd);
  RUVOCSD_TRACE("%s %-24s no descriptor left: connection dropped", ruvOCsd_Base__sdText(listener->sd),
                listener->label);
  spareSd = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void acceptOn(RuvOCsdRecord* listener) {
  int sd = ruvOCsd_Base__accept(__FILE__, __LINE__, listener->sd, nullptr, nullptr);
  if (sd < 0) {
    if (errno == EMFILE || errno == ENFILE) dropPendingConnection(listener);
    return;
  }
  if (listener->listener.accept) {
    listener->listener.accept(listener->sd, listener->user, sd, listener->ctrlBits, nullptr);
  }
}

void readScan() {
  ruvOCsd__forEach([](RuvOCsdRecord* record) {
    if (closeIfAsked(record)) return;
    if (record->readMember < 0 || !FD_ISSET(record->sd, &workingRead)) return;
    ++record->readReady;
    if (++readChecks % kTraceEvery == 0) RUVOCSD_TRACE("read  set check counter=%u", readChecks);
    if (record->isListener) {
      acceptOn(record);
      return;
    }
    if (record->connection.connect) {
      if (record->connectErrors == 0) ruvOCsd__connectStep(record);
      if (record->writeMember >= 0) ruvOCsd__removeFromSet(record, true);
    }
    if (record->connection.readyForRead) record->connection.readyForRead(record->sd, record->user);
    record->readReady = 0;
    if (!record->connection.readyForRead || record->ioErrors) ruvOCsd__closeRecord(record);
  });
}

void timeOutPass() {
  // A connection asked to close must not wait for readiness it may never get
  // (a peer that neither reads nor writes).
  ruvOCsd__forEach([](RuvOCsdRecord* record) { closeIfAsked(record); });
  for (TimeOutSlot& slot : timeOutSlots) {
    if (slot.flag && *slot.flag && slot.callback) slot.callback(0, slot.user);
  }
  if (ruvOCsd__waitingQueues) ruvOCsd__retryQueues();
}

}  // namespace

void ruvOCsd__init(RuvOCsdTimeFunction function) {
  if (!function) ruvocliserbase__abort1WhilePtrIsNULL(__FILE__, __LINE__);
  FD_ZERO(ruvOCsd__masterSet(false));
  FD_ZERO(ruvOCsd__masterSet(true));
  std::memset(timeOutSlots, 0, sizeof timeOutSlots);
  timeFunction = function;
  if (spareSd < 0) spareSd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  startNs = ruvocliserthread__monotonicNs();
  lastPassNs = startNs;
  nowNs = startNs;
}

long ruvOCsd__setSelectTimeOutMax(long microseconds) {
  if (microseconds < kLowestMaxUs) microseconds = kLowestMaxUs;
  if (microseconds > kHighestMaxUs) microseconds = kHighestMaxUs;
  maxTimeOutValue = microseconds;
  return maxTimeOutValue;
}

int ruvOCsd__select(timeval* timeout) {
  timingBeforeWait(timeout);
  if (timeout->tv_usec > maxTimeOutValue) timeout->tv_usec = maxTimeOutValue;
  if (timeout->tv_usec < kMinWaitUs) timeout->tv_usec = kMinWaitUs;
  timeout->tv_sec = 0;

  int highestRead = ruvOCsd__highest(false);
  int highestWrite = ruvOCsd__highest(true);
  if (highestRead == 0 && highestWrite == 0) {
    timeOutPass();
    return 0;
  }
  workingRead = *ruvOCsd__masterSet(false);
  workingWrite = *ruvOCsd__masterSet(true);
  int highest = highestRead > highestWrite ? highestRead : highestWrite;
  int ready = select(highest + 1, highestRead ? &workingRead : nullptr, highestWrite ? &workingWrite : nullptr,
                     nullptr, timeout);
  ++passes;
  timingAfterWait();
  if (ready > 0) {
    if (!highestWrite) FD_ZERO(&workingWrite);
    if (!highestRead) FD_ZERO(&workingRead);
    writeScan();
    readScan();
    return 0;
  }
  if (ready == 0) {
    timeOutPass();
    return 0;
  }
  if (errno == EINTR) return 0;
  RUVOCSD_TRACE("call func %-8s: %s errNo=%i %s", "select", "", errno, strerror(errno));
  ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
}

int ruvOCsd__setSelectTimeOutFunc(int* flag, RuvOCsdTimeOutCallback callback, void* user) {
  for (int i = 0; i < kTimeOutSlots; ++i) {
    if (!timeOutSlots[i].flag) {
      timeOutSlots[i] = {flag, callback, user};
      return i;
    }
  }
  return -1;
}

void ruvOCsd__delSelectTimeOutFunc(int index) {
  if (index < 0 || index >= kTimeOutSlots) return;
  if (timeOutSlots[index].callback) timeOutSlots[index].callback(1, timeOutSlots[index].user);
  timeOutSlots[index] = {};
}
