#pragma once
// Print channels of the kernel libraries. A channel is one byte; each
// registered thread carries its own print data telling per channel whether it
// is on and where its lines go (monitor hook, print log, system log).
//
// Print sites use RUVOCLISERPRINT(channel, fmt, ...): nothing is formatted
// when the channel is off or the thread is not registered.

#include <cstdint>
#include <cstdio>
#include <pthread.h>

// Bits of a channel's flags (only the low 8 bits count).
enum : uint16_t {
  ruvocliserprint__flagStdout = 0x1,  // switches the channel on, writes nothing
  ruvocliserprint__flagFunc = 0x2,
  ruvocliserprint__flagFile = 0x4,
  ruvocliserprint__flagSyslog = 0x8,
};

enum : int {
  ruvocliserprint__channelFatal = 'F',
  ruvocliserprint__channelConfig = 'I',
  ruvocliserprint__channelTree = '2',
  ruvocliserprint__channelMemory = '3',
  ruvocliserprint__channelSocket = 0xB0,
  ruvocliserprint__channelReread = 0xFD,
  ruvocliserprint__channelConnection = 0xFE,
  ruvocliserprint__channelNotice = 0xFF,
};

typedef void (*ruvocliserprint__Func)(int channel, const char* file, int line, const char* fmt, ...);
typedef void (*ruvocliserprint__MonFunc)(const char* line);

struct ruvocliserprint__Data {
  uint32_t updateNo;
  uint16_t flags[256];
  ruvocliserprint__Func func[256];
};

// One per process; the registry makes it at the first registration.
struct ruvocliserprint__Log {
  pthread_mutex_t mutex;
  int openedBefore;
  uint32_t totalCount;   // bytes since the last rotation
  uint32_t reopenCount;  // bytes since the last reopen
  FILE* file;
};

void ruvocliserprint__func(int channel, const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

// The calling thread's print function of the channel; null when the channel is
// off or the thread is not registered.
ruvocliserprint__Func ruvocliserprint__channelFunc(int channel);

#define RUVOCLISERPRINT(channel, ...)                                            \
  do {                                                                           \
    const ruvocliserprint__Func printFunc_ = ruvocliserprint__channelFunc(channel); \
    if (printFunc_) printFunc_((channel), __FILE_NAME__, __LINE__, __VA_ARGS__);  \
  } while (0)

// Gives every channel whose flags' low byte is not 0 the print function.
void ruvocliserprint__setFunctions(ruvocliserprint__Data* printData);

// Start-up settings, given to the first thread of a process.
void ruvocliserprint__initForServer();
void ruvocliserprint__initForClient();

// Reads an open print-channel file and hands the result to all threads.
void ruvocliserprint__read_ConfigFile(const char* whoAmI, FILE* file, const char* fileName);
// Writes the default print-channel file; kind 'S' (server) or 'C' (client).
void ruvocliserprint__writeConfigFile(char kind, FILE* file);

// The print log reopens at its next line.
void ruvocliserprint__printToFileSync();

int ruvocliserprint__setPrintfMonFunc(const char* prefix, ruvocliserprint__MonFunc hook);

extern const char* ruvocliserprint__prefixStrPtr;
extern int32_t ruvocliserprint__dontPrintTo_func;    // not 0: the monitor hook is not called
extern int32_t ruvocliserprint__dontPrintTo_stdout;  // set by the status tool, read by nobody

// Logger command named in "./logger.txt": callers test ruvocliserprint__withSyslog
// (and ruvocliserprint__withSyslogCliInit for the tag) before calling.
extern int32_t ruvocliserprint__withSyslog;
extern int32_t ruvocliserprint__withSyslogCliInit;
void ruvocliserprint__SyslogCliInit(const char* name);
void ruvocliserprint__Syslog(const char* file, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
