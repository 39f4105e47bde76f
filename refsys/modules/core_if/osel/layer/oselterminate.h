#pragma once
// The termination request: SIGINT or SIGTERM writes its number into the
// termination pipe, which main reads; later SIGINT and SIGTERM are ignored.

// Creates the pipe; false when that fails.
bool oselterminate__createPipe();

// Installs osel_sigHandler for SIGINT and SIGTERM and ignores SIGPIPE.
void oselterminate__installHandlers();

void osel_sigHandler(int sig);

// Blocks until the pipe holds a termination request; answers its signal
// number (2 or 15) after logging it and closing the pipe.
int oselterminate__waitForRequest();

// The exit handler: "EXIT APPLICATION" with the program's name.
void osel_terminateProgram();

// Registers a further exit handler; atexit's result.
int osel_registerApplicationExitCallBack(void (*handler)());

// One system-log line through the logger tool, with the caller's thread id,
// the program name, the line and the source "oselmain" in front.
void oselMainSyslog(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
