#pragma once
// Send task: a signal sent by a process becomes a signal record queued for
// its addressee.

#include <cstdint>

#include "ruvoProtocol.h"

struct RuvoThreadData;

// from: the sender the addressee sees (null: the sending process). bytes: the
// server's copy of a copied signal (sig.bufferId 0), taken over.
int ruvosend__task(int* err, RuvoThreadData* owner, RuvoThreadData* to, RuvoThreadData* from, const ifSignal& sig,
                   uint8_t** bytes);

// Results of a send to a link process and of a too short signal to a remote process.
enum : int {
  ruvosend__toLinkProcess = 164,
  ruvosend__remoteTooShort = 185,
};
