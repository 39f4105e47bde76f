#pragma once
// Reading a library module's connection: whoever has the turn to read
// (ruvolibturn.h), a waiting thread or the module's reader thread, hands each
// answer to the endpoint that waits for it, feeds the local process database
// and runs the jobs the server asks for.

#include "ruvolibmodule.h"

#include <atomic>
#include <cstdint>

// Spid of the server's own process, from the first SC_OPEN.
extern std::atomic<uint32_t> ruvolibthread__spidServer;

// Starts the module's reader thread and waits until it is connected.
// Returns 0 or the failing step (978 to 1080) with errno in error.
int ruvolibthread__init(int* error, int* module);
int ruvolibthread__start(int* error, int module);

// After the module's connection was closed: waits until its reader thread
// has ended and frees the spid table.
void ruvolibthread__stop(int module);

// 1 when spid is an endpoint of this module's connection, else 0.
int ruvolibthread__checkSpidIfInSameModule(int module, uint32_t spid);

// Drops the endpoint's spid table entry; under the slot's mutex.
void ruvolibthread__forgetEndpoint(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint);

// A delivering SC_RECEIVE that reached nobody: its signal (the reader's copy,
// or our own buffer the server gave back) goes back to the pools.
void ruvolibthread__dropSignal(const ruvolibmodule__Slot& slot, const uint8_t* message);

// With the turn to read: reads and handles one server message. At the end of
// the stream (or a failed read) wakes every waiting endpoint and ends the
// stream for all; false then. cancellable: the thread may be cancelled while
// it waits for the message's first byte, and only there.
bool ruvolibthread__readOne(ruvolibmodule__Slot& slot, int module, bool cancellable);

// Once the module's server is down, wakes every waiting endpoint with 502.
void ruvolibthread__serverDownCheck(int module);
