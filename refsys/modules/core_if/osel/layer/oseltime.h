#pragma once
// The layer's clocks, and setting the system clock.

#include <cstdint>
#include <ctime>

// Wall clock in ms since the epoch; 0 on error.
uint64_t osel_getTimeInMilliseconds();
// Since the program's start time; 0 on error.
uint64_t osel_getTimeInMicrosecondsSinceApplicationStart();
uint64_t osel_getMillisecondsSinceApplicationStart();
// Local time of day in ms; -1 on error.
int32_t osel_getMsSinceMidnight();
// System uptime in seconds.
long osel_getSecondsSinceBoot();
// Sets CLOCK_REALTIME to the seconds (0 ns); the system's result. With the
// clock-set test setting: -1 with EPERM, the clock unchanged.
int osel_setUtcTime(const time_t* seconds);
