#pragma once
// Thread records: one per thread of the program (the main thread, process
// threads, dynamic threads and phantom threads that stand for processes of
// other programs), kept in one list under one recursive mutex.

#include "ruvolib.h"

#include <cstddef>
#include <cstdint>
#include <pthread.h>

enum : uint32_t {
  oselThreadTypeStatic = 1,
  oselThreadTypeDynamic = 2,
  oselThreadTypePhantom = 3,
};

// What the stop sequence does with a thread.
enum : uint32_t {
  oselTerminationCancel = 1,    // cancelled, no shutdown signal
  oselTerminationShutdown = 2,  // shutdown signal, then joined
};

enum : size_t { oselThreadNameSize = 128 };  // 127 characters and the zero

using OselThreadBody = void (*)();
using OselCleanupHandler = void (*)();

struct OselAlarm;  // a record of the alarm module

struct OselThreadData {
  OselThreadData* next;
  OselThreadData* previous;
  char name[oselThreadNameSize];
  uint8_t mainFlag;
  uint8_t ready;  // set by the new thread once its endpoint is open
  uint32_t pid;
  uint32_t tid;
  uint32_t remoteTid;  // phantom: the remote process's owner, or -1
  uint32_t* publishedTid;
  pthread_t thread;
  RuvoLibEndpoint* linx;
  uint32_t spid;       // phantom: the remote process it stands for
  uint32_t localSpid;  // phantom: its own endpoint
  void* stackStart;
  uint32_t stackGuardSize;
  uint32_t stackSize;
  int32_t priority;
  uint32_t blockName;
  uint32_t timeSlice;
  void* redirectionTable;
  uint32_t threadType;
  uint32_t terminationType;
  OselThreadBody body;
  OselAlarm* alarmHead;
  OselAlarm* alarmTail;
  OselCleanupHandler cleanupHandler;
};

// The thread-data mutex; before any thread is made.
void oseltd_doStaticInitialisaion();

// Getters and setters of every field, each under the thread-data mutex.
#define OSEL_TD_FIELDS(X)                            \
  X(MainFlag, uint8_t, mainFlag)                     \
  X(Ready, uint8_t, ready)                           \
  X(Pid, uint32_t, pid)                              \
  X(Tid, uint32_t, tid)                              \
  X(RemoteTid, uint32_t, remoteTid)                  \
  X(PublishedTid, uint32_t*, publishedTid)           \
  X(Thread, pthread_t, thread)                       \
  X(Linx, RuvoLibEndpoint*, linx)                    \
  X(Spid, uint32_t, spid)                            \
  X(LocalSpid, uint32_t, localSpid)                  \
  X(StackStart, void*, stackStart)                   \
  X(StackGuardSize, uint32_t, stackGuardSize)        \
  X(StackSize, uint32_t, stackSize)                  \
  X(Priority, int32_t, priority)                     \
  X(BlockName, uint32_t, blockName)                  \
  X(TimeSlice, uint32_t, timeSlice)                  \
  X(RedirectionTable, void*, redirectionTable)       \
  X(ThreadType, uint32_t, threadType)                \
  X(TerminationType, uint32_t, terminationType)      \
  X(Body, OselThreadBody, body)                      \
  X(AlarmHead, OselAlarm*, alarmHead)                \
  X(AlarmTail, OselAlarm*, alarmTail)                \
  X(CleanupHandler, OselCleanupHandler, cleanupHandler)

#define OSEL_TD_DECLARE(Name, Type, field)        \
  Type td_get##Name(const OselThreadData* data); \
  void td_set##Name(OselThreadData* data, Type value);
OSEL_TD_FIELDS(OSEL_TD_DECLARE)
#undef OSEL_TD_DECLARE

// Copies only names of at most 127 characters; answers whether it did.
bool td_setName(OselThreadData* data, const char* name);
// Copies the name into buffer (oselThreadNameSize bytes); empty when unset.
void td_getName(const OselThreadData* data, char* buffer);

OselThreadData* td_newThreadData();
void td_deleteThreadData(OselThreadData** data);
void td_addThreadData(OselThreadData* data);
void td_removeThreadData(OselThreadData* data);

// Lookups over the list. A thread id of 0 matches the first record whose
// remote thread id is 0, the main thread's.
OselThreadData* td_getThreadDataFromSpid(uint32_t spid);
uint32_t td_getTidFromSpid(uint32_t spid);
OselThreadData* td_getThreadDataFromTid(uint32_t tid);  // thread id or remote thread id
pthread_t td_getThreadFromTid(uint32_t tid);
uint32_t td_getSpidFromTid(uint32_t tid);
void td_getNameFromTid(uint32_t tid, char* buffer);
int32_t td_getPrioFromTid(uint32_t tid);  // -1 when absent
uint32_t td_getThreadTypeFromTid(uint32_t tid);
int32_t td_setPrioToTid(int32_t priority, uint32_t tid);  // old priority, 0 when absent
OselThreadData* td_getThreadDataFromName(const char* name);
uint32_t td_getTidFromName(const char* name);
OselThreadData* td_getThreadDataFromThread(pthread_t thread);
uint32_t td_getTidFromThread(pthread_t thread);

// Another thread's record may be freed by its thread's end as soon as the
// lookup lets go of the mutex: these copy it under the mutex instead.
// False when there is no such record.
bool td_copyFromThread(pthread_t thread, OselThreadData* copy);
bool td_copyFromTid(uint32_t tid, OselThreadData* copy);

// Holds the thread-data mutex, so that a record found under it stays while
// the lock lives.
class OselThreadDataLock {
 public:
  OselThreadDataLock();
  ~OselThreadDataLock();
  OselThreadDataLock(const OselThreadDataLock&) = delete;
  OselThreadDataLock& operator=(const OselThreadDataLock&) = delete;
};

// The calling thread's record (the thread-data key's value), null for a
// thread the layer did not make; sets it for the calling thread.
OselThreadData* getThreadData();
void oseltd__setThreadData(OselThreadData* data);
// The calling thread's kernel endpoint, null without a record.
RuvoLibEndpoint* getLinx();
