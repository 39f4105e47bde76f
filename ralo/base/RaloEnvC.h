#pragma once
// The proxy's own small operating layer: trace lines, loopback socket
// pairs, the range of descriptors in use, threads, time measurement and a
// few system queries. Everything is static.

#include "RaloCtrlMainThreadData.h"
#include "RaloEnvTrace.h"

#include <sys/socket.h>
#include <sys/time.h>

class RaloEnvC {
public:
    // Switches callers test before tracing; all on.
    static bool onCtrl, onInfo, onExit, onError, onTrace, onNameC, onNameD, onNameM;

    // Start of the manager (built with the control threads, in raloctrl).
    static int Init(RaloCtrlThreadStartFunc threadStartFunction);
    static bool Start();
    static void atExit();
    static RaloCtrlThreadStartFunc getFuncPtr();
    static void reinit() {}

    static void traceEnable(RaloEnvTraceSink sink);
    static void traceHeartBeat(unsigned count);
    static void traceNowHeartBeat();
    static void trace(const char* file, int line, RaloEnvTraceType kind, const char* fmt, ...)
        __attribute__((format(printf, 4, 5)));
    static void traceEntryBack(RaloCtrlTraceEntryS** entry);
    // An error line that standard error carries as well, behind "[RALO] ":
    // for a proxy that cannot do its work, which an operator must see.
    static void traceErrorToStdErr(const char* file, int line, const char* fmt, ...)
        __attribute__((format(printf, 3, 4)));
    static const char* errno2String(int) { return " ?!?!"; }

    static int getMinSocket();
    static int getMaxSocket();
    static int envsocket(int family, int type, int protocol);
    static int envaccept(int socket, sockaddr* address, socklen_t* length);
    static int GetSocketPair(int pair[2]);

    static int getTimeOfDay(timeval* tp, struct timezone* tz);
    static void TimerInit(void** handle);
    static void TimerExit(void** handle);
    static void TimerStart(void* record);
    static unsigned TimerDelta(void* record);

    static bool IamRoot();
    static unsigned getProcessAffinityMask();
    // The CPUs the process may run on as numbers and ranges ("2-3",
    // "0,4-7"), cut to the room given.
    static void getProcessCpuSet(char* text, unsigned room);
    static int createThread(RaloCtrlMainStartThreadFuncData* start);

private:
    static void setFuncPtr(RaloCtrlThreadStartFunc function);
};

// Plain entry points writing an In or Er line.
void raloenvcInfo(const char* file, int line, const char* text);
void raloenvcError(const char* file, int line, const char* text);

// The accepting step of GetSocketPair: accepts on the listener until the
// connection of the given client socket arrives, closing any other; the
// accepted descriptor, or -1 with errno.
int raloenv__acceptOwnClient(int listener, int client);

// TimerDelta's arithmetic: microseconds from start to now, 0 (with an
// error trace) when now lies before start.
unsigned raloenv__elapsedMicroseconds(const timeval& start, const timeval& now);
