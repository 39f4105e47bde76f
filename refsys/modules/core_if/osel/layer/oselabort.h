#pragma once
// The layer's two ends of the program: a delayed abort with a core dump and
// a restart through the orderly stop.

// Logs, waits the given seconds, flushes the file systems and aborts.
[[noreturn]] void oselapi__abort(int seconds, const char* function, const char* file, int line);

// Raises SIGTERM in the own process; answers raise's result.
int osel_restart(const char* function, const char* file, int line);
