#pragma once
// The events crDspManProc sends to the owner of a detector.

#include "SignalT.h"

#include <cstddef>

enum : unsigned {
    DspToneDecodedSig = 0x4708,
    DspDialToneDecodedSig = 0x4709,
    DspCongestionToneDecodedSig = 0x4737,
    DspDualToneDecodedSig = 0x4738,
};

// A DTMF digit; network order but the tone code.
struct DspToneDecodedRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> resourceId;
    unsigned short unused10;
    SignalT<unsigned> signalId1;
    SignalT<unsigned> signalId2;
    unsigned char toneCode;
    unsigned char unused21[3];
};
static_assert(sizeof(DspToneDecodedRec) == 24 && offsetof(DspToneDecodedRec, toneCode) == 20, "0x4708");

// The state of a dial, congestion or dual tone; host order.
struct DspToneStateRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned short resourceId;
    unsigned short unused10;
    unsigned signalId1;
    unsigned signalId2;
    unsigned char state;
    unsigned char unused21[3];
};
static_assert(sizeof(DspToneStateRec) == 24 && offsetof(DspToneStateRec, state) == 20, "0x4709");
