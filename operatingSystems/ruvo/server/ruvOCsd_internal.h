#pragma once
// Records and sets shared by the files of the socket-descriptor layer.

#include <sys/select.h>

#include "ruvOCsd.h"
#include "ruvocliserprint.h"

constexpr int RUVOCSD__MAX_SD = 1999;
constexpr int RUVOCSD__TRACE = 's';

#define RUVOCSD_TRACE(...) RUVOCLISERPRINT(RUVOCSD__TRACE, __VA_ARGS__)

struct RuvOCsdRecord {
  RuvOCsdRecord* nextReleased;
  uint32_t secondsLeft;
  uint32_t ctrlBits;
  int sd;
  uint32_t sdRef;
  void* user;
  uint32_t readReady;
  int readMember;  // the socket number, or -1
  uint32_t writeReady;
  int writeMember;
  RuvOCsdWriteRequest* queueHead;
  RuvOCsdWriteRequest* queueTail;
  uint64_t queuedBytes;
  uint32_t ioErrors;
  uint32_t closeRequests;
  int closed;
  uint32_t connectErrors;
  struct {
    int result;
    int errNo;
    int line;
    char mark;
  } lastError;
  char label[96];
  bool isListener;
  RuvOCsdListenerParams listener;
  RuvOCsdConnectParams connection;
};

// Table and sets (ruvOCsd_table.cpp).
RuvOCsdRecord* ruvOCsd__record(int sd);  // null when the number has no record
RuvOCsdRecord* ruvOCsd__makeRecord(int sd, uint32_t ctrlBits);
void ruvOCsd__enter(RuvOCsdRecord* record);
void ruvOCsd__addToSet(RuvOCsdRecord* record, bool writeSet);
void ruvOCsd__removeFromSet(RuvOCsdRecord* record, bool writeSet);
int ruvOCsd__highest(bool writeSet);
fd_set* ruvOCsd__masterSet(bool writeSet);
// Takes the record out of the sets and the table, releases its socket late
// and puts it on the release list.
void ruvOCsd__retire(RuvOCsdRecord* record);
void ruvOCsd__closeRecord(RuvOCsdRecord* record);
void ruvOCsd__releaseTick(uint32_t seconds);
void ruvOCsd__setError(RuvOCsdRecord* record, int result, int line);
bool ruvOCsd__fitsSelectSets(int sd);
// The highest socket number with a record, -1 when there is none.
int ruvOCsd__highestRecord();
// Calls f for every record in table order.
template <typename F>
void ruvOCsd__forEach(F f) {
  for (int sd = 0; sd <= ruvOCsd__highestRecord(); ++sd) {
    if (RuvOCsdRecord* record = ruvOCsd__record(sd)) f(record);
  }
}

// Connect step (ruvOCsd_open.cpp).
void ruvOCsd__connectStep(RuvOCsdRecord* record);

// Write queues (ruvOCsd_io.cpp).
extern uint32_t ruvOCsd__waitingQueues;
void ruvOCsd__sendQueue(RuvOCsdRecord* record);
void ruvOCsd__discardQueue(RuvOCsdRecord* record);
void ruvOCsd__retryQueues();
