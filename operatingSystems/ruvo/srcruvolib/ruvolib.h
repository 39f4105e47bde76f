#pragma once
// Kernel client library: through it a thread of a program becomes a process
// of the kernel server and sends, receives, hunts, attaches and asks for
// timeouts. Every operation takes the calling thread's own endpoint.
// Results: 0 or a value on success, -1 with errno on failure; errno 502 means
// that the server is down.

#include "ruvolibbuffer.h"
#include "ruvolibconn.h"
#include "ruvolibendpoint.h"

#include <cstdint>

// ---- opening and closing ----

// Opens an endpoint for the calling thread; null with errno (EINVAL when the
// thread has one). The first call of a program sets up the library.
RuvoLibEndpoint* ruvo__open(const char* name, uint32_t option, uint32_t spare);
int ruvo__close(RuvoLibEndpoint* handle);
uint32_t ruvo__get_spid(RuvoLibEndpoint* handle);

// ---- signals ----
// An operation that takes a buffer clears the caller's pointer on entry.

int ruvo__send(RuvoLibEndpoint* handle, void** signal, uint32_t to);
int ruvo__send_w_s(RuvoLibEndpoint* handle, void** signal, uint32_t from, uint32_t to);
int ruvo__send_w_opt(RuvoLibEndpoint* handle, void** signal, uint32_t from, uint32_t to, uint32_t options);

// filter: a count followed by that many signal numbers; null or a count of 0
// (a negative count counts as 0) accepts every signal. Return the signal's
// user size; with a time limit 0 and a null signal when the limit ran out.
int ruvo__receive(RuvoLibEndpoint* handle, void** signal, const uint32_t* filter);
int ruvo__receive_w_tmo(RuvoLibEndpoint* handle, void** signal, uint32_t milliseconds, const uint32_t* filter);
int ruvo__receive_from(RuvoLibEndpoint* handle, void** signal, uint32_t milliseconds, const uint32_t* filter,
                       uint32_t from);
// Not supported: ends the program.
[[noreturn]] void ruvo__sigattr(...);

// ---- hunting, attaching, timeouts ----
// Without a signal (or a pointer to null) the library makes the default one.

// The hunt signal comes back, sent by the process called name, once it exists.
int ruvo__hunt(RuvoLibEndpoint* handle, const char* name, void** huntSignal);
int ruvo__hunt_from(RuvoLibEndpoint* handle, const char* name, void** huntSignal, uint32_t from);
// Returns the attach reference, 0 on failure.
uint32_t ruvo__attach(RuvoLibEndpoint* handle, void** attachSignal, uint32_t spid);
int ruvo__detach(RuvoLibEndpoint* handle, uint32_t* reference);
// Returns the timeout id, 0 on failure.
uint32_t ruvo__request_tmo(RuvoLibEndpoint* handle, uint32_t milliseconds, void** timeoutSignal);
int ruvo__cancel_tmo(RuvoLibEndpoint* handle, uint32_t* timeoutId);
int ruvo__modify_tmo(RuvoLibEndpoint* handle, uint32_t* timeoutId, uint32_t milliseconds);

// ---- queries ----

// 1 live process, 5 none (1578: the endpoint is served on another connection).
int ruvo__getSpidType(RuvoLibEndpoint* handle, uint32_t spid);
uint32_t ruvo__get_owner(RuvoLibEndpoint* handle, uint32_t spid);
// *name points into a buffer of signal 241; free it with ruvo__free_name.
int ruvo__get_name(RuvoLibEndpoint* handle, uint32_t spid, char** name);
int ruvo__free_name(RuvoLibEndpoint* handle, char** name);
// Asks the local process database only.
int ruvo__huntCache(RuvoLibEndpoint* handle, const char* name, uint32_t* spid);
int ruvo__huntSetSpids(RuvoLibEndpoint* handle, uint32_t localSpid, uint32_t remoteSpid);

// ---- link handler (results are result numbers, not -1 and errno) ----

struct ruvo__ConnectionParameters {
  const char* text[4];  // connection name, peer address "a.b.c.d[:port]", two more; null counts as empty
  uint32_t value[2];
};

struct ruvo__LinkParameters {
  const char* text[4];  // link name, two more, a string list of connection names
};

int ruvo__create_connection(int type, const ruvo__ConnectionParameters* parameters, char** connectionName);
int ruvo__create_link(const ruvo__LinkParameters* parameters);
int ruvo__db_list(const char* path, int option, char** list);
int ruvo__remove_link_and_connections(const char* linkName);

// ---- print hooks ----

typedef void (*ruvo__PrintfMonFunc)(const char* line);
int ruvo__setLibPrintfMonFunc(const char* prefix, ruvo__PrintfMonFunc hook);
int ruvo__firstCallfromModule();
int ruvo__set_x_PrintfMonModi();
int ruvo__del_x_PrintfMonModi();
int ruvo__delAllPrintfMonModi();
