#pragma once
// Plain delay of the calling thread.

#include <cstdint>

// Above 1000 ms: the whole seconds, then the remaining milliseconds.
void osel_delayMilliSecond(uint32_t milliseconds);

// A delay for a thread that is ended by cancellation while it waits.
void oseldelay__cancellableMs(int64_t milliseconds);
