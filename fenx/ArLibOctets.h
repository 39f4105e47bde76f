#pragma once
// Runtime helpers that only fenx carries: the start-up handshake with one
// process, and octet access to the common module record.

#include <cstdint>

struct SigRec;

// A signal record whose 16-bit octet count (network order) lies at byte 20
// and whose octets begin at byte 42; the room for octets is the buffer's
// size less 48.
struct ModCommonRec {
    unsigned char bytes[48];
};

// Sends the start-up signal 897 of the type to the process and waits for
// its 898.
void arLibInitStaticProc(unsigned pid, unsigned startupType);

void arLibInitSig(ModCommonRec* rec, unsigned octets);
void arLibWriteNextOctet(ModCommonRec* rec, unsigned char octet);
// 0 with the next octet and the position advanced; 2 past the end.
int arLibReadNextOctet(ModCommonRec* rec, unsigned* position, unsigned char* octet);
unsigned char arLibReadOctet(ModCommonRec* rec, unsigned position);
void arLibAppendString(ModCommonRec* rec, char const* text);
