#pragma once
// Threads as processes: every thread the layer makes is a pthread with a
// record, a name, a process priority and its own kernel endpoint, opened
// under its name before its creator goes on.

#include "oselthreaddata.h"

#include <cstdint>
#include <pthread.h>

// Stacks smaller than this are raised to it: the process bodies, the kernel
// library's print buffers and the layer's own formatting need more than the
// few KiB that the thread tables ask for.
enum : uint32_t { oselStackFloor = 256 * 1024 };

// Returns once the new thread has opened its kernel endpoint. A name of 128
// characters or more, a refused creation or an endpoint that cannot be
// opened ends the program. kernelId is used for phantom threads only.
pthread_t osel_createThread(const char* name, OselThreadBody body, uint32_t stackSize, int32_t priority,
                            uint32_t blockName, uint32_t timeSlice, void* redirectionTable,
                            uint32_t* publishedTid, uint32_t kernelId, uint32_t threadType,
                            uint32_t terminationType);

// A thread made while the program runs (type 2); answers its thread id.
uint32_t osel_createDynamicThread(const char* name, OselThreadBody body, uint32_t stackSize, int32_t priority,
                                  uint32_t blockName, uint32_t timeSlice, void* redirectionTable,
                                  uint32_t terminationType);

// Ends a thread: the caller itself ends at once; another thread is cancelled
// and joined. 0 when no record matches, else the cancel error or the join
// result.
int osel_cancelDynamicThread(uint32_t tid);

// A phantom thread (type 3, termination type 2) for the remote process
// remoteKernelId. The caller holds the phantom creation lock; it is released
// once the phantom has started.
pthread_t osel_createPhantomThread(const char* name, OselThreadBody body, uint32_t stackSize, int32_t priority,
                                   uint32_t blockName, uint32_t timeSlice, void* redirectionTable,
                                   uint32_t* publishedTid, uint32_t remoteKernelId);
void oselthread__lockPhantomCreation();
void oselthread__unlockPhantomCreation();

// The main thread's record with priority 1; opens its endpoint under name.
void osel_createOselMain(const char* name);
void osel_cleanupOselMain();

// The creation locks and handshakes of dynamic and phantom threads.
void oselthread__doStaticInitialisaion();

// 0, or -1 with an empty name when the caller has no record.
int osel_getThreadName(char* buffer);
uint32_t osel_getThreadId();  // 0 without a record
uint32_t osel_getThreadIdFromName(const char* name);
int osel_getNameFromThreadId(uint32_t tid, char* buffer);  // empty when unknown; always 0
uint32_t osel_getThreadType(uint32_t tid);

// Sets the caller's clean-up handler unless one is set: 1 when set, else 0.
int osel_registerThreadCleanupHandler(OselCleanupHandler handler);

// Key destructor: closes the endpoint, drops the thread's alarms, its cancel
// entry (not during the stop) and its record.
void cleanupThreadData(void* record);

// type 1 recursive, protocol 1 priority inheritance; 1 on success, else 0.
int osel_initialiseMutex(pthread_mutex_t* mutex, int type, int protocol);
