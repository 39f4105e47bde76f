#pragma once
// Attach: a process hands the server a signal of its own that comes back to
// it, sent by the watched process, when that process ends.

#include <cstdint>

#include "ruvoProtocol.h"

struct RuvoThreadData;

int ruvoatta__attach(int* err, RuvoThreadData* invoker, RuvoThreadData* attached, const ifSignal& sig,
                     uint32_t* attaRef);
// Attach to a spid that names no process: the signal is queued at once, sent
// by that spid.
int ruvoatta__attachGone(int* err, RuvoThreadData* invoker, uint32_t goneSpid, const ifSignal& sig,
                         uint32_t* attaRef);
// Gives the attach signal back (sig all zero when the attach is already
// gone); only the invoker may detach.
int ruvoatta__detach(int* err, RuvoThreadData* caller, uint32_t attaRef, ifSignal* sig);
// Close step: the attaches on the process are released to their invokers;
// the pending attaches it made are freed.
int ruvoatta__tdel(int* err, RuvoThreadData* td);

// Result of a detach by another process than the invoker.
constexpr int ruvoatta__detachNotInvoker = 360;

// Attach records in use (for tests and statistics).
uint32_t ruvoatta__inUse();
