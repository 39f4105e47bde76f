#pragma once
// Kernel timeouts: the kernel gives the signal back to the requesting thread
// after the delay. Each thread uses its own endpoint, so no lock is needed.

#include <cstdint>

// Id 0: no timeout runs.
struct OseTmoCancelInfo {
  uint32_t sigNo;
  uint32_t tmoId;
};

// Stores the signal's number and the kernel's timeout id (0 without
// endpoint or on failure) in info; the signal goes to the kernel.
void osel_requestTimeout(uint32_t milliseconds, void** sig, OseTmoCancelInfo* info);
// -1 when the id is 0 or the caller has no endpoint; else the kernel's
// result, after which a success leaves the number 0 (the id is cleared by
// the kernel library).
int osel_cancelTimeout(OseTmoCancelInfo* info);
// Restarts a running timeout with a new delay; -1 without endpoint.
int osel_modifyTimeout(OseTmoCancelInfo* info, uint32_t milliseconds);

bool osel_isTimeoutUndef(const OseTmoCancelInfo* info);
void osel_setTimeoutIdUndef(OseTmoCancelInfo* info);
bool osel_timeoutMatchesSignalNumber(const OseTmoCancelInfo* info, const void* sig);
