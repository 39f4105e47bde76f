#pragma once
// Receive queues: per process a first-in first-out queue of signal records
// and at most one outstanding receive with its filter, named sender and time
// limit; the answers SC_RECEIVE and SC_RECEIVE_TMO end a receive.

#include <cstdint>

struct RuvoThreadData;

// Receive states.
enum : uint32_t {
  ruvorecv__stateIdle = 0,
  ruvorecv__stateSetup = 1,
  ruvorecv__stateWaiting = 2,
  ruvorecv__stateWaitingTimer = 3,
};

struct RUVORECV__;

struct RuvoRecvData {
  RuvoThreadData* td;
  RUVORECV__* first;  // oldest queued signal
  RUVORECV__* last;
  uint32_t state;
  uint32_t mode;
  uint32_t answerCounter;  // never 0
  uint32_t fromSpid;       // mode 3: only signals from this sender are taken
  uint32_t timeLimitMs;
  uint32_t filterCount;  // 0: every signal number
  uint32_t filterCapacity;
  uint32_t* arraySelectSignalsPtr;
  uint32_t tmoRef;  // the receive timer, 0 when none
};

// Starts a receive. 0: it waits or was answered already; otherwise the caller
// answers SC_RECEIVE with the result.
int ruvorecv__task(int* err, RuvoThreadData* td, uint32_t mode, RuvoThreadData* from, uint32_t timeLimitMs,
                   uint32_t count, const uint32_t* numbers);
int ruvorecv__ends(int* err, RuvoThreadData* td);
// True while the process has an outstanding receive.
bool ruvorecv__waiting(const RuvoThreadData* td);

// Queues a prepared signal record to its addressee (spidTo) and tries to
// deliver it; takes the record over. recvRef: the queue entry, 0 when the
// signal was delivered at once or dropped.
int ruvorecv__setSig(int* err, uint32_t* sigRef, uint32_t* recvRef);
// Takes a queued signal out and gives its record back; a freed entry fails.
int ruvorecv__delSig(int* err, uint32_t* recvRef, uint32_t* sigRefOut);

int ruvorecv__tnew(int* err, RuvoThreadData* td);
// Discards the queue: every signal is dropped (its received-callback runs)
// and freed with the bytes it holds.
int ruvorecv__tdel(int* err, RuvoThreadData* td);

// Number of signals queued for a process (for tests and statistics).
uint32_t ruvorecv__queued(const RuvoThreadData* td);
