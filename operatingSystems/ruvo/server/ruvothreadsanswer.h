#pragma once
// Messages from the process table and its services to a module.

#include <cstdint>

// Sends a server message (its header already set) to a module. appended, when
// given, is the message's appended part: the server's copy of a signal's
// bytes, taken over (the pointer is cleared).
void ruvothreads__sendTo(uint32_t moduleRef, void* message, uint32_t length, uint8_t** appended = nullptr,
                         uint32_t appendedLength = 0);

// Sends a server message to every module.
void ruvothreads__sendToAll(void* message, uint32_t length);
