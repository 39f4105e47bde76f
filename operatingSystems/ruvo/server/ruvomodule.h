#pragma once
// Module table: one record per connected program (module), reached by its
// id-array reference; messages to modules and the ping every 3 seconds.

#include <cstdint>

#include "ruvOCsd.h"

constexpr uint32_t RUVOMODULE__NAME_BYTES = 14;  // with the NUL

struct RuvoModuleRec {
  uint32_t reference;
  int sdIni;  // the socket the init request came on
  int sdOut;  // where messages go; -1 until init and once the connection is gone
  uint32_t pingCounter;
  char* versionText;  // "RTRUVO_VERSION=%u.%u.%u"
  uint16_t nameLength;
  char name[RUVOMODULE__NAME_BYTES];
};

// The name is taken up to its NUL within nameLength bytes and cut to 13 characters.
int ruvomodule__newM(int* error, uint32_t* referenceOut, int socket, uint16_t nameLength, const char* name);
void ruvomodule__setSdOut(uint32_t reference, int socket);
void ruvomodule__setClientVersionInfo(uint32_t reference, uint32_t major, uint32_t minor, uint32_t patch);
int ruvomodule__delM(int* error, uint32_t reference);
// Null for 0 or a stale reference.
const RuvoModuleRec* ruvomodule__get(uint32_t reference);

// Writes a request whose first segment is a message; a message with an
// appended part gets it as an owned second segment. The caller frees the
// request when it comes back.
void ruvomodule__sendTo(uint32_t reference, RuvOCsdWriteRequest** request);
// A message of length bytes (borrowed) through sendTo.
void ruvomodule__sendMessage(uint32_t reference, void* message, uint32_t length);
// Calls function(reference, message, length) for every module in index order.
void ruvomodule__call4Modules(void (*function)(uint32_t reference, void* message, uint32_t length), void* message,
                              uint32_t length);
// The module whose init came on socket, if exactly one; else 0.
uint32_t ruvomodule__findSdIni(int socket);
void ruvomodule__addSeconds(uint32_t seconds);
bool ruvomodule__checkPattern();
