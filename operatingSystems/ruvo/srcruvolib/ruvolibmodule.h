#pragma once
// Library modules: one connection to the kernel server per module, with its
// reader thread, its endpoints and the spid table through which the reader
// finds the endpoint of each answer. The library uses module 2.

#include "ruvolibendpoint.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>

enum : int {
  ruvolibmodule__count = 12,
  ruvolibmodule__nameMax = 128,  // including the NUL
};

struct ruvolibmodule__SpidEntry {
  std::atomic<uint32_t> spid;
  std::atomic<RuvoLibEndpoint*> endpoint;
};

struct ruvolibmodule__Slot {
  pthread_mutex_t mutex;  // name, pid, count, endpoint list, spid table entries
  char name[ruvolibmodule__nameMax];
  int32_t processPid;  // OS thread id of the thread that opened the first endpoint
  uint16_t endpointCount;
  RuvoLibEndpoint* endpoints;
  std::atomic<uint32_t> serverDown;  // once set, every request fails at once
  std::atomic<uint32_t> downAnnounced;  // waiters were woken after the server went down
  std::atomic<uint32_t> streamEnded;    // the reader saw the end of the stream
  uint32_t reference;                   // module reference from SC_ENV
  // Made by the reader at SC_ENV; requesting threads read it without lock.
  std::atomic<ruvolibmodule__SpidEntry*> spidTable;
  std::atomic<uint32_t> spidTableSize;
  RuvoLibEndpoint* reader;  // the reader thread's own record
  bool readerRunning;       // under the mutex; readerEnded tells when it clears
  pthread_cond_t readerEnded;
  // Whose turn it is to read the connection (ruvolibturn.h), under turnMutex.
  pthread_mutex_t turnMutex;
  pthread_cond_t turnFree;  // the reader thread waits here; monotonic clock
  RuvoLibEndpoint* turn;    // reading now: the reader's record, an endpoint or null
  uint32_t followers;       // endpoints waiting for an answer that another thread reads
  bool streamOver;          // nobody reads any more
  // Only the thread whose turn it is uses these: the message buffer, kept
  // and grown between reads.
  uint8_t* message;
  uint32_t messageSize;
};

// First open of the program: mutexes, memory modules, buffer pools. Returns 0
// or the failing step with errno in error.
int ruvolibmodule__init(int* error);

// The slot of a module number 0 to 11; null otherwise.
ruvolibmodule__Slot* ruvolibmodule__slot(int module);

// One more endpoint; the first stores the name and the process id and starts
// the reader thread. Returns 0 or a step number.
int ruvolibmodule__newThread(int* error, int* module, const char* moduleName);
// Adds an endpoint record to the module's list (before its CS_OPEN goes out).
void ruvolibmodule__addEndpoint(int module, RuvoLibEndpoint* endpoint);
// One endpoint less: takes it off the list and the spid table; at 0 the spid
// table is freed and the connection closed. Returns 0 or a step number.
int ruvolibmodule__delThread(int* error, RuvoLibEndpoint* endpoint);

int ruvolibmodule__getNameLen(int* error, int module, uint32_t* length);
int ruvolibmodule__getProcPid(int* error, int module, int32_t* pid);
int ruvolibmodule__getThreadCounter(int* error, int module, uint16_t* count);

// The calling thread's OS thread id.
int32_t ruvolibmodule__gettid();
