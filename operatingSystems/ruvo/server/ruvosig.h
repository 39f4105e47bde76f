#pragma once
// Signal records: one per signal the server holds on its way to a process
// (sent signals and the hunt, attach and timeout signals the server keeps for
// their owners). Records are named by id-array references.

#include <cstdint>

#include "ruvoProtocol.h"

// What a signal record is for.
enum : uint32_t {
  ruvosig__tmAttachHeld = 1,
  ruvosig__tmAttachReleased = 2,
  ruvosig__tmHuntHeld = 3,
  ruvosig__tmHuntReleased = 4,
  ruvosig__tmSent = 5,
  ruvosig__tmTimeoutRunning = 6,
  ruvosig__tmTimeoutExpired = 7,
};

// Bits of ifSignalInValid.
enum : uint32_t {
  ruvosig__invalidDelivered = 1,
  ruvosig__invalidCancelled = 256,
  ruvosig__invalidDetached = 512,
};

// Run once with the record's taskRef when the signal is handed to a receive or
// dropped; lets attach and timeouts free their own records.
typedef void (*ruvosig__ReceivedFunc)(int* err, uint32_t* taskRef);

struct RUVOSIG__MEMBER {
  uint32_t sigSerId;
  uint32_t tm;
  uint32_t taskRef;
  ruvosig__ReceivedFunc received;
  uint32_t spidOwner;
  uint32_t spidFrom;
  uint32_t spidTo;
  uint32_t ifSignalInValid;
  ifSignal sig;
  uint64_t nSnow;
  // The server's own copy of a copied signal's bytes (sig.bufferId 0), owned
  // by the record; null for a signal passed by reference.
  uint8_t* bytes;
  const char* lastFile;
  int lastLine;
};

int ruvosig__get(int* err, uint32_t* sigRef, uint32_t ownerSpid);
// Frees the record and the bytes it holds; clears the caller's reference.
int ruvosig__ret(int* err, uint32_t* sigRef);
// The record of a live reference; a freed one logs "RUVOSIG__MEMBER already free".
int ruvosig__get_sigPtr(int* err, uint32_t sigRef, RUVOSIG__MEMBER** record);

int ruvosig__set_ifSignal(int* err, uint32_t sigRef, const ifSignal& sig);
int ruvosig__set_taskMode(int* err, uint32_t sigRef, uint32_t taskMode);

// Runs the received-callback once (it is cleared first).
void ruvosig__runReceived(RUVOSIG__MEMBER* record);

// Frees bytes the server received as a request's appended part.
void ruvosig__freeBytes(uint8_t** bytes);

// Frees such bytes at the end of a scope unless someone took them (cleared the pointer).
struct RuvoSigBytesGuard {
  uint8_t** bytes;
  ~RuvoSigBytesGuard() {
    if (bytes && *bytes) ruvosig__freeBytes(bytes);
  }
};

// Number of records in use (for tests and the status service).
uint32_t ruvosig__inUse();
