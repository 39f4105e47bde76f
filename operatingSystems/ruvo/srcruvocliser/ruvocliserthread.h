#pragma once
// Thread registry: every thread that calls the kernel libraries registers
// first and gets its record (kind, elapsed-time texts, tag, print data and
// print buffer). The first registration makes the process record.

#include "ruvoconstinit.h"
#include "ruvocliserprint.h"

#include <cstdint>
#include <pthread.h>

enum : uint32_t {
  ruvocliserthread__clientSlots = 1024,
  ruvocliserthread__serverSlots = 4,
  ruvocliserthread__printBufferSize = 480,
};

struct ruvocliserthread__Process {
  pthread_mutex_t mutex;
  int32_t pid;          // thread id of the first thread that registered
  uint64_t startNs;     // monotonic clock at the first registration
  char tag[18];         // "[modname ][12345]", blank until the module name is set
  char moduleName[9];   // "wxyz1234" until set, then blank-padded to 8
};

struct ruvocliserthread__Data {
  char kind;        // 'S' server, 'C' client
  char lockMarker;  // 'Y': takes the print log mutex; 'N': the server's one thread
  uint32_t pendingUpdates;
  uint64_t startNs;
  uint64_t elapsedNs;
  char secText[11];  // "%10lu"
  char nsText[10];   // "%09lu"
  char tag[18];
  pthread_mutex_t mutex;
  uint32_t slot;
  ruvocliserthread__Process* process;
  ruvocliserprint__Log* printLog;
  uint32_t printBufferSize;
  char* printBuffer;
  ruvocliserprint__Data printData;
};

// Null when the calling thread is not registered. The thread-local pointers
// are constant-initialised, so no file needs a thread-local init call to reach them.
extern RUVO_CONSTINIT thread_local ruvocliserthread__Data* ruvocliserthread__dataPtr;

// Per-thread base record, made on first use; it lasts as long as its thread.
struct ruvOCP__Globals {
  int memoryModule;  // 1 server, 2 client: module of the console core's allocations
  char sdText[32];   // socket-descriptor text
};
extern RUVO_CONSTINIT thread_local ruvOCP__Globals* ruvOCPtr;
void ruvOCP__initGlobals(char kind);

// Registering a thread that is registered already changes nothing.
void ruvocliserthread__client_open();
void ruvocliserthread__server_open();
void ruvocliserthread__close();

// Sets the process's module name and tag, once per process.
void ruvocliserthread__setModuleName(const char* name);
// The process's module name ("wxyz1234" before it is set or registered).
const char* ruvocliserthread__moduleName();

// Elapsed-time update done at the start of each kernel-library call; takes
// over pending print data. An unregistered caller ends the program.
void ruvocliserthread__stamp();
// The same from a given monotonic clock reading in nanoseconds (the server's
// main loop reads the clock itself).
void ruvocliserthread__stampAt(uint64_t nowNs);

void ruvocliserthread__updateRequestNewPrintData(const ruvocliserprint__Data* printData);
void ruvocliserthread__updateRequestDoForThread();

// Monotonic clock in nanoseconds; a failing clock ends the program.
uint64_t ruvocliserthread__monotonicNs();

// Per-thread file id set-up; nothing to do.
void ruvocliserfileid__init();
