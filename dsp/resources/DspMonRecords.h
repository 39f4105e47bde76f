#pragma once
// The maintenance requests crDspManProc serves besides resources: the DSP
// monitor's lists, memory reads and writes, resets and DECT homologation
// switches, the hardware side's direct read and the resource counts of the
// asynchronous facade. Host order except the SignalT fields.

#include "SignalT.h"

#include <cstddef>

class CrDspResourceC;

enum DspMonSigEnu : unsigned {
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
    DspResourceCountReqSig = 0x4739,
    DspResourceCountSig = 0x473A,
    DspHwReadDirectSig = 0x474D,
};

// 0x471E; 0x471F is a DspMonDspInfoRec with the DSP index in byte 8.
struct DspMonDspCountRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspCount;
    unsigned char unused9[3];
};
static_assert(sizeof(DspMonDspCountRec) == 12, "0x471E");
const unsigned dspMonInfoIndexOffset = 8;

// 0x4726: the resource objects of every DSP, 8 x (N + 3) bytes.
struct DspMonResourcesRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspCount;
    unsigned char unused9;
    unsigned short resourceCount;
    unsigned unused12;
    CrDspResourceC* resources[1];
};
static_assert(offsetof(DspMonResourcesRec, resources) == 16, "0x4726 layout");

// 0x4728 and 0x4729, request and answer: 28 bytes and the words.
struct DspMonRWDspRec {
    static const unsigned headerSize = 24;

    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
    unsigned char unused9[3];
    unsigned address;
    unsigned memoryKind;  // read only: 0 plain, 1 DPI input, 2 DPI output
    unsigned char success;
    unsigned char unused21;
    unsigned short wordCount;
    unsigned short words[2];
};
static_assert(sizeof(DspMonRWDspRec) == 28, "0x4728");
static_assert(offsetof(DspMonRWDspRec, words) == DspMonRWDspRec::headerSize, "0x4728 layout");

// 0x474D, forwarded to the DSP's driver with slot, device and process.
struct DspHwReadDirectRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
    unsigned char slot;
    unsigned char unused10[6];
    unsigned long long dspDevice;
    unsigned address;
    unsigned short wordCount;
    unsigned short unused30;
    unsigned dspProcess;
};
static_assert(offsetof(DspHwReadDirectRec, dspProcess) == 32, "0x474D layout");
const unsigned dspHwReadDirectSize = offsetof(DspHwReadDirectRec, dspProcess) + 4;

// 0x472A: the DSP index in byte 8.
struct DspMonResetRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
};

// 0x472D and its answer 0x472E: a request's non-zero byte toggles its
// switch; the answer holds the states and the homologation word.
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
static_assert(sizeof(DspMonDectHomologationRec) == 16, "0x472D");

// 0x4739 and its answer 0x473A (72 bytes).
struct DspResourceCountReqRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspLocalId;
    unsigned char unused9;
    SignalT<unsigned short> location;
};
static_assert(sizeof(DspResourceCountReqRec) == 12, "0x4739");

struct DspResourceCountRec {
    static const unsigned kinds = 30;

    unsigned sigNo;
    unsigned unused4;
    unsigned char dspLocalId;
    unsigned char unused9;
    SignalT<unsigned short> location;
    SignalT<unsigned short> resourceCounts[kinds];
};
static_assert(sizeof(DspResourceCountRec) == 72, "0x473A");
