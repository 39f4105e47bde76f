#pragma once
// The wire end of the library: connect to the kernel server, announce the
// program, write requests, read server messages, and decide when the server
// counts as down and what the program then does.

#include <cstdint>

// Name of the host's default IPv4 interface, given by the OS facade; the
// default answers the empty text (no address in CS_INIT).
typedef const char* (*ruvolibconn__IfNameFunc)();
void ruvolibconn__setIpV4DefaultIfNameFunc(ruvolibconn__IfNameFunc func);

// Send mutex and sockets, once per program. Returns 0 or 1026.
int ruvolibconn__onceInit(int* error);

// Connects (up to 20 tries) and sends CS_INIT; run by the module's reader
// thread. No server: the module is taken down. Returns 0.
int ruvolibconn__init(int* error, int module);

// Writes one message and its appended part under the send mutex, for the
// calling thread's endpoint. Returns 0 or a step number (errno in error).
int ruvolibconn__send2Server(int* error, const void* message);

// Reads one server message into *message (kept and grown between calls) and
// its appended part into a new signal buffer; only with the turn to read, and
// with cancellation off. Returns 0 (with *endOfStream 1 when the stream ended
// or cannot be trusted), ruvolibconn__noMessage when the server is down and
// silent before the message began, or a step number. cancellable: the thread
// may be cancelled while it waits for the first byte, nothing taken.
enum : int { ruvolibconn__noMessage = 1 };
int ruvolibconn__recvFromServer(int* error, int module, int* endOfStream, uint32_t* bufferSize, uint8_t** message,
                                bool cancellable);

// SC_ENV arrived: the shorter silence limit applies from now on.
void ruvolibconn__sc_env();

// Closes the module's connection; its reader then sees the end of the stream.
void ruvolibconn__exit(int module);

// Sets the module's server-down flag and takes the configured action.
void ruvolib__ServerDownDetect(int errorNumber, int module);
