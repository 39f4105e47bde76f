#pragma once
// The signals between the DSP monitor session and the DSP manager (host
// order) that the DSP manager's own signal list does not name.

#include "DspSignals.h"

#include <cstddef>

class CrDspResourceC;

enum DspMonSigEnu : unsigned {
    DspMonDtmfSig = 0x4708,
    DspMonDialToneSig = 0x4709,
    DspMonReloadAnswerSig = 0x470B,
    DspMonStartSig = 0x471D,
    DspMonDspCountSig = 0x471E,
    DspMonDspInfoSig = 0x471F,
    DspMonResourceListSig = 0x4725,
    DspMonResourcesSig = 0x4726,
    DspMonDisplayResourcesSig = 0x4727,
    DspMonReadSig = 0x4728,
    DspMonWriteSig = 0x4729,
    DspMonResetSig = 0x472A,
    DspMonDectHomologationSig = 0x472D,
    DspMonDectHomologationAnswerSig = 0x472E,
    DspMonHandsfreeSig = 0x472F,
};

// The fields of a family-0x47 signal that the session reads or writes; the
// size each signal has or needs is given beside its record.
struct DspMonDspCountRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspCount;
    unsigned char unused9[3];
};
static_assert(sizeof(DspMonDspCountRec) == 12, "0x471E");

struct DspMonResourcesRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspCount;
    unsigned char unused9;
    unsigned short resourceCount;
    unsigned unused12;
    CrDspResourceC* resources[1];  // resourceCount of them
};
static_assert(offsetof(DspMonResourcesRec, resources) == 16, "0x4726");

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

struct DspMonRWDspRec {
    // The largest signal the kernel carries.
    static const unsigned maxSignal = 64000;
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
    unsigned char unused9[3];
    unsigned address;
    unsigned memoryKind;  // 0 memory, 1 DPI input buffer, 2 DPI output buffer
    unsigned char success;
    unsigned char unused21;
    unsigned short wordCount;
    unsigned short words[2];  // wordCount of them
};
static_assert(sizeof(DspMonRWDspRec) == 28, "0x4728, 0x4729");
static_assert(offsetof(DspMonRWDspRec, words) == 24, "0x4728 layout");

struct DspMonResetRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
};
// The size the reset request is sent with.
const unsigned dspMonResetSize = 32;

struct DspMonDectHomologationRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char softMute;
    unsigned char artificialEcho;
    unsigned char lineEchoCanceller;
    unsigned char echoSuppression;
    unsigned char setTuningWord;
    unsigned char unused13;
    unsigned short tuningWord;
};
static_assert(sizeof(DspMonDectHomologationRec) == 16, "0x472D, 0x472E");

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

// The code-load answer: success at +80 (network bool).
const unsigned dspMonReloadSuccessOffset = 80;
