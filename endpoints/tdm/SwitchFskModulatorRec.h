#pragma once
// The FSK modulator request 0x6C30, network order from byte 8: 32 bytes
// and the text with its NUL. The endpoint reads the owner, the hook state
// and the text; the text may be sent as a caller-identification packet.

#include "CrDspToneEnums.h"
#include "SignalT.h"

#include <cstddef>

struct SwitchFskModulatorRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    // Start (true) or stop.
    SignalT<bool> allocate;
    // The origin is the owner process that takes the completion; else it
    // is the requester's reference and the switching process takes it.
    SignalT<bool> container;
    unsigned char unused18[2];
    SignalT<unsigned> origin;
    SignalT<CrDspFskHookStateEnum> hookState;
    // The text goes as a caller-identification packet.
    SignalT<bool> flag2;
    SignalT<unsigned char> textLength;
    char text[2];
};
static_assert(offsetof(SwitchFskModulatorRec, text) == 30 && sizeof(SwitchFskModulatorRec) == 32, "FSK modulator");
