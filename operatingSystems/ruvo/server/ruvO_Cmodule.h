#pragma once
// Module connections: the per-connection reader that cuts the byte stream
// into messages of the kernel protocol and hands each to the data callback.

#include <cstdint>

#include "ruvOCsd.h"

struct RuvOCmoduleState {
  RuvOCmoduleState* self;  // checked by every callback
  void* user;
  void (*connect)(int sd, void* user);
  // message: header and body, the total length in word 0; an appended part is
  // behind the pointer at byte 32 and belongs to whoever clears that pointer.
  void (*data)(int sd, void* user, uint8_t* message);
  void (*closed)(int sd);
  // Bytes received and not yet handed on: buffer[start, have). One read
  // takes as many messages as the socket holds.
  RuvOCsdReadDesc read;
  uint32_t start;
  // The appended part of the message at start while it comes in: read
  // straight into its own block.
  RuvOCsdReadDesc appended;
  // Copy of a message that does not lie on an 8-byte boundary in the buffer.
  uint32_t alignedSize;
  uint8_t* aligned;
};

// Adopts an accepted socket as a module connection; false when the open fails.
bool ruvO_Cmodule__adopt(int sd, uint32_t ctrlBits);

int ruvO_Cmodule__OpenReady(int sd, void* state, uint32_t ctrlBits, int error);
void ruvO_Cmodule__Connect(int sd, void* state);
void ruvO_Cmodule__ReadyFor_Read(int sd, void* state);
void ruvO_Cmodule__Closed(int sd, void* state);
