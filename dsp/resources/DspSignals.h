#pragma once
// The signals between crDspManProc, the DSP driver side and the DSP
// monitor. Host order (they carry device handles of the drivers) except the
// SignalT fields of the software-load request.

#include "CrConTimeSlotC.h"
#include "SignalT.h"

#include <cstddef>
#include <cstdint>

enum DspSigEnu : unsigned {
    DspAddSig = 0x4701,
    DspRegisterSig = 0x4702,
    DspCommandSig = 0x4703,
    DspReplySig = 0x4704,
    DspResponseTmoSig = 0x4705,
    DspResetSig = 0x4706,
    DspReloadCodeSig = 0x470A,
    DspMonUpdatesOnSig = 0x4720,
    DspMonUpdatesOffSig = 0x4721,
    DspMonResourceUpdateSig = 0x4722,
    DspMonTracingOnSig = 0x4723,
    DspMonTracingOffSig = 0x4724,
    DspMonNothingSig = 0x472B,
    DspMonTraceLineSig = 0x472C,
    DspMonEndSig = 0x4730,
    DspSwiMonTracingOnSig = 0x473B,
    DspSwiMonTracingOffSig = 0x473C,
    DspManReadySig = 0x473D,
    DspLecTailLengthSig = 0x4746,
    DspMfToneDetFlagsSig = 0x474A,
    DspStatisticsSig = 0x6C51,
};

// The low byte of a DSP command's number: what the queue waits for.
const unsigned dspCommandOperation = 0x03;

struct DspAddRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char unused8[8];
    unsigned long long dspDevice;
};
static_assert(sizeof(DspAddRec) == 24, "0x4701");

struct DspRegisterRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char localId;
    unsigned short unused10;
    unsigned dspType;
    unsigned char moduleType;
    unsigned char unused17[3];
    unsigned location;
    unsigned char unused24[10];
    unsigned short softwareVersion;  // major in the high byte
    unsigned short firmwareWord;     // family 13-15, image 8-12, chip 0-7
    unsigned short dfcpVersion;
    unsigned short function0Activations;
    unsigned short dectProcessing;
    unsigned short rtpProcessing;
    unsigned short t38Processing;
    unsigned short simpleConnects;
    unsigned short unused50;
    unsigned short partyMixers;
    unsigned short conferences;
    unsigned short toneDetectors;
    unsigned short robustToneDetectors;
    unsigned short dialToneDetectors;
    unsigned short toneGenerators;
    unsigned short secondGroup[4];  // functions 0 to 3
    unsigned short unused72[2];
    unsigned short g711RChannels;
    unsigned short unused78;
    unsigned short waveChannels;
    unsigned short fskReceivers;
    unsigned short fskSenders;
    unsigned short congToneDetectors;
    unsigned short dualToneDetectors;
    unsigned short analogModems;
    unsigned short mfToneDetectors;
    unsigned short mfToneGenerators;
};
static_assert(sizeof(DspRegisterRec) == 96, "0x4702 up to its last field read");
static_assert(offsetof(DspRegisterRec, softwareVersion) == 34, "0x4702 layout");
static_assert(offsetof(DspRegisterRec, partyMixers) == 52, "0x4702 layout");
static_assert(offsetof(DspRegisterRec, g711RChannels) == 76, "0x4702 layout");

struct DspCommandRec {
    static const unsigned maxWords = 16;
    static const unsigned slotEntries = 7;

    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char unused9[7];
    unsigned long long dspDevice;
    // Echoed by the driver in the acknowledgement: a token unique in the
    // program, never an address a later buffer can have.
    unsigned long long token;
    unsigned short wordCount;
    unsigned short header;  // opcode 10-15, channel 4-9, low field 0-3
    unsigned short words[maxWords];
    CrConTimeSlotC::BaseType slots[slotEntries];
    unsigned short resourceId;
    unsigned short unused126;
};
static_assert(sizeof(DspCommandRec) == 128, "0x4703");
static_assert(offsetof(DspCommandRec, words) == 36, "0x4703 layout");
static_assert(offsetof(DspCommandRec, slots) == 68, "0x4703 layout");
static_assert(offsetof(DspCommandRec, resourceId) == 124, "0x4703 layout");

struct DspReplyRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char unused9[15];
    unsigned long long token;
    unsigned short unused32;
    unsigned short replyCode;  // class 10-15, channel 4-9
    unsigned short data;
    unsigned short data2;
};
static_assert(sizeof(DspReplyRec) == 40, "0x4704");

struct DspResponseTmoRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char unused9[7];
    unsigned long long dspDevice;
    unsigned char unused24[8];
};
static_assert(sizeof(DspResponseTmoRec) == 32, "0x4705");

struct DspResetRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
    unsigned char slot;
    unsigned char unused10[6];
    unsigned long long dspDevice;
    unsigned char unused24[16];
    unsigned char dspBuild;
    unsigned char unused41[3];
    unsigned dspProcess;
    unsigned char resetFlag;
    unsigned char unused49[7];
};
static_assert(sizeof(DspResetRec) == 56, "0x4706");
static_assert(offsetof(DspResetRec, dspProcess) == 44, "0x4706 layout");

struct DspReloadCodeRec {
    static const unsigned functionCount = 11;

    unsigned sigNo;
    unsigned unused4;
    unsigned char dspIndex;
    unsigned char dspLocalId;
    SignalT<unsigned char> slot;
    unsigned char unused11[5];
    unsigned long long dspDevice;
    SignalT<unsigned short> nodeId;
    SignalT<unsigned char> boardType;
    unsigned char unused27;
    unsigned reserved28;
    unsigned long long reserved32;
    unsigned reserved40;
    unsigned reserved44;
    unsigned long long reserved48;
    SignalT<unsigned char> dspBuild;
    unsigned char functionCounts[functionCount];
    SignalT<unsigned char> svmMode;
    SignalT<unsigned char> voipMode;
    unsigned char rtpOption;
    SignalT<bool> requestFlag;
    SignalT<unsigned> requester;
    SignalT<unsigned> dspProcess;
    unsigned char unused80[2];
    SignalT<unsigned short> resourceCounts[30];
    char fileName[2];  // zero-terminated, may run on behind the record
};
static_assert(sizeof(DspReloadCodeRec) == 144, "0x470A without a file name");
static_assert(offsetof(DspReloadCodeRec, dspBuild) == 56, "0x470A layout");
static_assert(offsetof(DspReloadCodeRec, requester) == 72, "0x470A layout");
static_assert(offsetof(DspReloadCodeRec, resourceCounts) == 82, "0x470A layout");
static_assert(offsetof(DspReloadCodeRec, fileName) == 142, "0x470A layout");

struct DspMonResourceUpdateRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char unused9;
    unsigned short inUse[30];
    unsigned short active[30];
    unsigned short unused130;
};
static_assert(sizeof(DspMonResourceUpdateRec) == 132, "0x4722");

struct DspMonDspInfoRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned unused8;
    unsigned dspType;
    unsigned location;
    unsigned char softwareMajor;
    unsigned char compileCode;
    unsigned char softwareMinor;
    unsigned char chipVersion;
    unsigned char dfcpMajor;
    unsigned char dfcpMinor;
    unsigned char unused26[6];
};
static_assert(sizeof(DspMonDspInfoRec) == 32, "0x471F");
