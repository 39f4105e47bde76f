#pragma once
// POSIX timers: a callback with the user data, run on a thread that the
// system starts at each expiry. Those threads have no thread record and no
// kernel endpoint.

#include <cstdint>

using OselTimerCallback = void (*)(void* userData);

// A new timer record; null without memory.
void* osel_register_timer_function(void* userData, OselTimerCallback callback);
// First expiry after (seconds, nanoseconds), then every such interval unless
// once. 0 and nothing started for a null timer or both times 0; -1 when the
// system timer cannot be created or armed (the record stays registered).
int osel_start_timer_function(void* timer, uint32_t seconds, uint32_t nanoseconds, bool once);
// 0 (also for a timer never started), or -1.
int osel_stop_timer_function(void* timer);
// Deletes the system timer and frees the record; null is ignored.
void osel_deregister_timer_function(void* timer);
