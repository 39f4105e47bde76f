#pragma once
// Endpoint record: one per kernel process of a thread, shared only with the
// module's reader thread, which stores answers under the endpoint mutex.

#include "ruvoconstinit.h"

#include <cstdint>
#include <pthread.h>

// One waiting flag per kind of answered request.
enum ruvolib__WaitKind : int {
  ruvolib__waitOpen,
  ruvolib__waitClose,
  ruvolib__waitSend,
  ruvolib__waitReceive,
  ruvolib__waitHunt,
  ruvolib__waitAttach,
  ruvolib__waitDetach,
  ruvolib__waitTmoRequest,
  ruvolib__waitTmoCancel,
  ruvolib__waitTmoModify,
  ruvolib__waitSpidType,
  ruvolib__waitOwner,
  ruvolib__waitName,
  ruvolib__waitCreateConnection,
  ruvolib__waitCreateLink,
  ruvolib__waitDbList,
  ruvolib__waitRemoveLink,
  ruvolib__waitKinds
};

enum : int32_t {
  ruvolib__module = 2,           // every open uses library module 2
  ruvolib__serverDownResult = 502,
  ruvolib__printfBufferSize = 520,
  ruvolib__printfTextMax = 514,
};

struct RuvoLibEndpoint {
  int32_t module;
  uint32_t readerFlag;  // 1 only in the reader thread's own record
  int32_t owner;        // OS thread id of the opening thread
  uint32_t spid;
  uint32_t opened;
  uint16_t nameLen;  // including the NUL
  char* name;
  char* connectionName;  // list of the last ruvo__create_connection
  char* dbList;          // list of the last ruvo__db_list
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  uint32_t waiting[ruvolib__waitKinds];
  // Answer slot: result and errno, or the whole answer message (receive, name).
  int32_t result;
  int32_t errNo;
  uint8_t* answerMessage;
  uint64_t answerOwner;
  uint8_t value[32];  // attach reference, timeout id or a descriptor given back
  uint32_t serverDownWake;  // woken without answer: the server is down
  uint32_t following;       // waits for an answer that another thread reads (ruvolibturn.h)
  char* printfBuffer;
  RuvoLibEndpoint* nextInModule;  // the module's list of endpoints
};

// The calling thread's endpoint; null when it has none.
// Constant-initialised, so no TLS wrapper runs (the sanitizer misreads one as a null store).
extern RUVO_CONSTINIT thread_local RuvoLibEndpoint* ruvolib__threadPtr;

// A zero-filled record with its mutex and condition variable, owned by the
// calling thread.
RuvoLibEndpoint* ruvolibendpoint__new(int32_t module, uint32_t readerFlag);
void ruvolibendpoint__delete(RuvoLibEndpoint* endpoint);

// Writes a request and waits until the reader thread has stored its answer.
// Returns 0, 502 when the server is down, or the failing step.
int ruvolib__sendAndWait(RuvoLibEndpoint* endpoint, const void* request, ruvolib__WaitKind kind);

// Writes a request that gets no answer, under the endpoint mutex. Returns 0,
// 502 when the server is down, or the failing step.
int ruvolib__sendNoWait(RuvoLibEndpoint* endpoint, const void* request);

// Wakes the endpoint with 502 when it waits for an answer.
void ruvolibendpoint__wakeServerDown(RuvoLibEndpoint* endpoint);

// True when handle is the calling thread's own endpoint.
inline bool ruvolib__isOwnHandle(const RuvoLibEndpoint* handle) {
  return handle != nullptr && handle == ruvolib__threadPtr;
}
