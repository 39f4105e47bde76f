#pragma once
// The signals of the DSP monitor session besides the DSP manager's
// maintenance requests: detector events, trace lines, the code-load answer
// and the handsfree parameters. Host order.

#include "DspMonRecords.h"
#include "DspSignals.h"

enum DspMonSessionSigEnu : unsigned {
    DspMonDtmfSig = 0x4708,
    DspMonDialToneSig = 0x4709,
    DspMonReloadAnswerSig = 0x470B,
    DspMonHandsfreeSig = 0x472F,
};

// The largest signal the kernel carries.
const unsigned dspMonMaxSignal = 64000;
// The size the reset request 0x472A is sent with.
const unsigned dspMonResetSize = 32;
// The code-load answer: success at +80 (network bool).
const unsigned dspMonReloadSuccessOffset = 80;

struct DspMonLineRec {
    static const unsigned maxText = 160;
    unsigned sigNo;
    unsigned unused4;
    char text[4];  // zero-terminated, runs on to the signal's end
};

struct DspMonEventRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char unused8[12];
    unsigned char code;  // the DTMF digit, or bit 0: dial tone present
    unsigned char unused21[3];
};
static_assert(sizeof(DspMonEventRec) == 24, "0x4708, 0x4709 up to the field read");

struct DspMonHandsfreeRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char setFirst;
    unsigned char unused9;
    unsigned short first;
    unsigned char setSecond;
    unsigned char unused13;
    unsigned short second;
};
static_assert(sizeof(DspMonHandsfreeRec) == 16, "0x472F");
