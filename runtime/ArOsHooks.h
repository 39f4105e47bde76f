#pragma once
// The few OS-facade services the runtime library needs. The OS layer sits
// above the runtime, so its facade installs them here at start-up; until then
// the defaults below serve (plain heap, local clock, standard error).

struct ArOsHooks {
    // Signal buffer of size bytes with signal number 0; null when none can be
    // had (too large for the pools, thread without kernel endpoint).
    void* (*alloc)(unsigned size);
    // Returns the buffer and clears the caller's pointer.
    void (*freeBuf)(void** sig);
    // Size that alloc really gives for a request of size bytes.
    unsigned (*getClosestBufSize)(unsigned size);
    unsigned (*getMsSinceMidnight)();
    // One line to the ramlog.
    void (*ramlogWrite)(char const* text);
};

// Installed once at start-up, before the program's threads run. A null
// member keeps the default for that service.
void arLibSetOsHooks(ArOsHooks const& hooks);
void arLibResetOsHooks();
ArOsHooks const& arLibOsHooks();

// Writes "ERROR - <call>: <error> (<error text>)" to the ramlog.
void arLibRamlogCallError(char const* call, int error);
