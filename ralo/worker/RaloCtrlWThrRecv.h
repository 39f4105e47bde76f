#ifndef RALOCTRLWTHRRECV_H
#define RALOCTRLWTHRRECV_H

// Receiving one packet into a packet buffer, plain or traced.

#include "RaloPayLoadC.h"
#include "RaloXOsSemaC.h"

// Serialises building and writing the traced receive text.
extern RaloXOsSemaStaticC fileOpenSema;

// One receive into the buffer: its length, then its receive time.
int recvPacket(RaloPayLoadC* buffer);
// The receive with the received bytes written as a portData trace line.
int wrapper_recvfrom(RaloPayLoadC* buffer);

// Size of the traced receive record before it becomes hexadecimal text.
constexpr int RaloTracedRecvRecordSize = 272;

#endif
