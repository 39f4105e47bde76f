#pragma once
// The call-recording requests 0x6C46 (36 bytes and the base file name with
// its NUL) and 0x6C47 (24 bytes). Network order from byte 8.

#include "SignalT.h"

#include <cstddef>

struct SwitchCallRecordingRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9[3];
    SignalT<unsigned> origin;
    SignalT<unsigned short> portRef;
    unsigned char unused18[2];
    SignalT<unsigned> channel;
    SignalT<unsigned> codec;
    SignalT<unsigned char> minutesPerFile;
    SignalT<bool> flag1;
    SignalT<bool> flag2;
    unsigned char unused31;
    SignalT<unsigned short> value;
    char name[2];
};
static_assert(offsetof(SwitchCallRecordingRec, name) == 34 && sizeof(SwitchCallRecordingRec) == 36, "call recording");
const unsigned switchStopCallRecordingSize = 24;
