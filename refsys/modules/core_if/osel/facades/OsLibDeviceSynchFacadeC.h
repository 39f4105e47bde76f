#pragma once
// The one synchronous interface of the application code to the OS layer:
// signal buffers, sends and receives, hunts, kernel timeouts, processes,
// heap, time and date, ramlog and syslog, and a few platform queries.
// Processes are named by the layer's thread ids throughout.

#include "SysDateTimeRec.h"
#include "oseltimeout.h"

#include <cstddef>
#include <ctime>
#include <sys/time.h>

// A signal buffer: its first word, in host order, is the signal number.
struct SigRec {
    unsigned sigNo;
};

enum PROCESS_TYPE : unsigned { OS_PRI_PROC = 0 };
enum OsTrcEntryTypeEnu : unsigned { OsTrcEntryUndef = 0 };
enum OsMelCheckExtensionEnu : unsigned { OsMelCheckUndef = 0 };
enum ResetCauseEnum : unsigned { ResetCauseUndef = 0 };
struct OS_redir_entry;

class OsLibDeviceSynchFacadeC {
public:
    struct FilesystemInfoRec {
        unsigned long long totalSize;
        unsigned long long freeSize;
        unsigned blockSize;
    };

    // Signal buffers; null when the calling thread has no kernel endpoint.
    static void* allocSig(unsigned size, unsigned signo);
    static void* allocSigClear(unsigned size, unsigned signo);
    static void* alloc(unsigned size);
    static void* allocClear(unsigned size);
    static void* allocCopy(void** sig);
    static void reallocSig(void** sig, unsigned size);
    static unsigned bufSize(void** sig, bool = false);
    static unsigned getClosestBufSize(unsigned size);
    static void freeBuf(void** sig);
    // Takes the buffer, clears *sig and answers 1; an unknown tid sends
    // nothing, answers 0 and leaves the buffer with the caller.
    static unsigned send(void** sig, unsigned tid);
    static unsigned sender(void** sig);

    // Typed buffers go through the same operations.
    template <typename T>
    static void freeBuf(T** sig) { freeBuf(reinterpret_cast<void**>(sig)); }
    template <typename T>
    static unsigned send(T** sig, unsigned tid) { return send(reinterpret_cast<void**>(sig), tid); }
    template <typename T>
    static unsigned sender(T** sig) { return sender(reinterpret_cast<void**>(sig)); }
    template <typename T>
    static unsigned bufSize(T** sig) { return bufSize(reinterpret_cast<void**>(sig)); }

    // Receives: null when the limit passed. Filtered forms also take the
    // shutdown signal (the layer then ends the thread inside the receive).
    // A list is a count followed by that many numbers; null takes any.
    static SigRec* receiveAll();
    static SigRec* receiveAllTmo(unsigned ms);
    static SigRec* receiveAllIf();
    static SigRec* receiveSig(unsigned signo);
    static SigRec* receiveSigTmo(unsigned ms, unsigned signo);
    static SigRec* receiveSigIf(unsigned signo);
    static SigRec* receive(unsigned const* list);
    static SigRec* receiveTmo(unsigned ms, unsigned const* list);
    static SigRec* receiveIf(unsigned const* list);

    static unsigned attach(void** sig, unsigned tid);
    static void detach(unsigned* ref);
    static void restore(void*);

    static void setTimeout(unsigned ms, void** sig, OseTmoCancelInfo* info);
    static void cancelTimeout(OseTmoCancelInfo* info);
    static void restartTimeout(OseTmoCancelInfo* info, unsigned ms);
    static bool tmoIdIsUndef(OseTmoCancelInfo const& info);

    static unsigned getCurrentPid();
    static bool procIdIsUndef(unsigned tid) { return tid == 0; }
    static bool sameProcId(unsigned a, unsigned b) { return a == b; }
    // 1 for a process thread of this program (static or dynamic), 5 for a
    // phantom thread standing for a process of another program, 0 otherwise.
    static unsigned procType(unsigned tid);
    static unsigned getProcessId(char const* name);
    // buf holds 128 bytes.
    static bool getProcessIdName(unsigned tid, char* buf);
    static void setProcessName(unsigned, char const*, bool);
    static void deleteProcessName(unsigned);
    // tid 0xFFFFFFFF: the calling thread.
    static int getPrio(unsigned tid);
    static unsigned createProcess(PROCESS_TYPE, char const* name, void (*entry)(), unsigned long stackSize,
                                  unsigned char prio, unsigned timeSlice, unsigned block, OS_redir_entry* table,
                                  unsigned short, unsigned);
    // The thread already runs once createProcess has answered.
    static void startProcess(unsigned) {}
    static void killProcess(unsigned tid);
    static unsigned huntWithTmo(char const* name, unsigned ms);
    static bool huntWithoutTmo(char const* name, unsigned* tid, void** huntSig);
    static unsigned getProcQueueLen(unsigned);

    static void* heapAlloc(unsigned size);
    static void* heapCalloc(unsigned long n, unsigned long size);
    static void* heapRealloc(void* p, unsigned size);
    static void heapFree(void* p);
    static unsigned long heapGetAllocBufSize(void* p);
    static void* sharedHeapAlloc(unsigned size);
    static void* sharedHeapRealloc(void* p, unsigned size);
    static void sharedHeapFree(void* p);

    static void getTime(timeval* now);
    static void getTime(long& t);
    static unsigned long long getTimeMs();
    static unsigned long long getSysTime();
    // Milliseconds since the program started, wrapping at 32 bits.
    static unsigned getOseTime();
    static unsigned getMsSinceMidnight();
    static void getDateTime(SysDateTimeRec* now);
    static void getDate(SysDateRec* now);
    static void getTime(SysTimeRec* now);
    static void getTimeMs(SysTimeRec* now);
    static void getLocalDateTime(tm* now);
    static bool convertTime(long const& t, SysTimeRec& out);
    static bool convertTime(long const& t, SysDateRec& out);
    static bool convertTime(long const& t, SysDateTimeRec& out);
    static bool convertTime(timeval const& t, SysTimeRec& out);
    static bool convertTime(timeval const& t, SysDateRec& out);
    static bool convertTime(timeval const& t, SysDateTimeRec& out);
    static void setTime(SysTimeRec const* time);
    static void setDate(SysDateRec const* date);
    static void setDateTime(SysDateTimeRec const* dateTime, bool);
    static void setUtcTime(long t);
    static void setTimeZone(char const*);
    static void getTimeZone(char* buf, unsigned char size);
    static int getDayOfWeek(SysDateRec const* date);
    static int getDayOfYear(unsigned short y, unsigned char m, unsigned char d);
    static int getWeekOfYear(SysDateRec const* date, char conversion);
    static unsigned short getUniqueDayNumber(SysDateRec const& date);
    static bool isLeapYear(unsigned short year);
    static bool isDateValid(SysDateRec const& date);
    static bool isTimeValid(SysTimeRec const& time);
    static short compareDates(SysDateRec* d1, SysDateRec* d2);
    static short compareTimes(SysTimeRec* t1, SysTimeRec* t2);
    static bool getTimeDifference(SysDateRec* d1, SysTimeRec* t1, SysDateRec* d2, SysTimeRec* t2, short* sign,
                                  unsigned* seconds);

    // The ramlog: system log, facility LOG_LOCAL0, level LOG_INFO.
    static int ramlogPrintf(char const* fmt, ...) __attribute__((format(printf, 1, 2)));
    static int ramlogWrite(char const* text);
    static void ramlogAndsyslogAlertPrintf(char const* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void initialiseSyslogForRamlog(char const* name);
    static void initialiseSyslogForRuntime();
    static void checkLogFileConfig(char const*, int);

    static bool getFilesystemInfo(FilesystemInfoRec* info);
    static bool getRamdiskInfo(FilesystemInfoRec* info);
    static unsigned long getUsedMemory();
    static bool getSwapInfoStatusFromFile();
    static void setSwapInfoStatusInFile(bool);
    static void getApplicationInfo(char const*, unsigned* entry, unsigned* textStart, unsigned* textEnd);
    static void setBootSoftware(char const*);
    static void setResetCause(ResetCauseEnum);
    static void initMaMsgSignalTracerFuncP(void (*)(SigRec*));
    static void* getHandle();
    static bool getPerfmeterLogging();
    static bool isCpu9130();
    static int createStrings4orbalinbuild(char const* program);
    static char const* getIpV4DefaultIfName();
    // Runs a fixed command text of the program through the shell. Only
    // literal texts are accepted: nothing from outside (signals, files,
    // users) may ever be put into a command.
    template <std::size_t N>
    static int executeShellCommand(char const (&cmd)[N]) { return runShell(cmd); }
    static void delay(unsigned ms);

    // Restart and crash requests. restartFL ends the program with a core
    // dump; systemRestart stops it in order (SIGTERM); the backup step before
    // them is skipped with skipBackup.
    [[noreturn]] static void restartFL(char const* func, char const* file, int line);
    [[noreturn]] static void restart();
    static void systemRestart(bool skipBackup, bool removeBackupFile);
    static void hostRestart(bool skipBackup, bool removeBackupFile);
    static void systemShutdown(bool skipBackup, bool);
    // Has the call manager dump its core and end the system: never returns.
    [[noreturn]] static void crashSysInOtherProcess(unsigned tid, bool crashOthers);
    static int getBackTrace(char* buf);
    static int getPcChain(void** items, int max, int skip);
    static bool validateAddress(OsMelCheckExtensionEnu, unsigned long long);
    static bool testPtrIfEqNULL(void const* p);
    static bool testPtrIfNeqNULL(void const* p);
    static int registerApplicationExitCallBack(void (*fn)());
    static int registerThreadCleanupHandler(void (*fn)());
    static void* registerPosixTimerFunction(void* timer, void (*fn)(void*));
    static void deregisterPosixTimerFunction(void* timer);
    static int startPosixTimerFunction(void* timer, unsigned seconds, unsigned nanoseconds, bool once);
    static int stopPosixTimerFunction(void* timer);

    // Trace hooks of the platform: nothing to do here.
    static void trcSignal(void*, OsTrcEntryTypeEnu, unsigned);
    static void traceSignal(void**, OsTrcEntryTypeEnu, unsigned);
    static void traceAllocMem(void*, unsigned);
    static void traceFreeMem(void*, unsigned);

private:
    static int runShell(char const* cmd);
};

// Plain entry points for code outside the classes.
extern "C" {
void* osLibDeviceSynchFacadeAllocSig(int size, int signo);
int osLibDeviceSynchFacadeSend(void** sig, int tid);
void* osLibDeviceSynchFacadeReceiveSig(int signo);
void osLibDeviceSynchFacadeFreeBuf(void** sig);
int osLibDeviceSynchFacadeHuntWithTmo(char const* name, int ms);
void* osLibDeviceSynchFacadeHeapAlloc(unsigned size);
void* osLibDeviceSynchFacadeHeapCalloc(unsigned long n, unsigned long size);
void* osLibDeviceSynchFacadeHeapRealloc(void* p, unsigned size);
void osLibDeviceSynchFacadeHeapFree(void* p);
void* osLibDeviceSynchFacadeSharedHeapAlloc(unsigned size);
void* osLibDeviceSynchFacadeSharedHeapRealloc(void* p, unsigned size);
void osLibDeviceSynchFacadeSharedHeapFree(void* p);
void osLibDeviceSynchFacadeDelay(int ms);
int osLibDeviceSynchFacadeRamlogPrintf(char const* fmt, ...);
int osLibDeviceSynchFacadeInitCurl();
char const* osLibDeviceSynchFacadegetIpV4DefaultIfName();
}

// Installs the facade's services in the layers below it (runtime library,
// kernel client library, the layer's ramlog and program identity); main
// calls it once before any process thread runs.
void osLibDeviceSynchFacadeInstallHooks();
