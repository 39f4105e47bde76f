#pragma once
// Timeouts: a process's timeout signal comes back to it after the time it
// asked for; a receive's time limit runs on the same timers. The advance of
// time also counts the whole seconds that drive the module pings.

#include <cstdint>

#include "ruvoProtocol.h"

struct RuvoThreadData;

void ruvotimo__init();
// Starts a timer of ms milliseconds holding the process's signal.
int ruvotimo__requ(int* err, RuvoThreadData* td, const ifSignal& sig, uint32_t ms, uint32_t* tmoRef);
// Cancels a running or expired timer of the process; sig (may be null) gets
// the timeout signal's descriptor back.
int ruvotimo__canc(int* err, RuvoThreadData* td, uint32_t tmoRef, ifSignal* sig);
// Restarts a running or expired timer of the process with ms from now.
int ruvotimo__modi(int* err, RuvoThreadData* td, uint32_t tmoRef, uint32_t ms);
// Advances time; gives the nanoseconds until the next expiry.
uint64_t ruvotimo__update(uint64_t elapsedNs);
// Close step of a process: every timer of it is cancelled.
int ruvotimo__tdel(int* err, RuvoThreadData* td);

// Results of a cancel or modify of a timer that is already free.
enum : int {
  ruvotimo__cancFree = 841,
  ruvotimo__modiFree = 951,
};

// Timers in use (for tests and statistics).
uint32_t ruvotimo__inUse();
