#pragma once
// Records of family 0x6C (and the few of 0xA8, 0x2B and 0x9E) that the
// switching process reads or writes itself. Fields in network order from
// byte 8 on.

#include "AudioPlayerRecords.h"
#include "CrConErrorC.h"
#include "CrConTimeSlotC.h"
#include "SignalT.h"
#include "SwitchAnalogRecords.h"
#include "SwitchDtmfRecords.h"
#include "SwitchLogTimeslotStatisticsS.h"

enum SwitchFamilyEnu : unsigned {
    SwitchFamily = 0x6C,
    SwitchTimerFamily = 0x6F,
    SwitchMonFamily = 0x6E,
    DspFamily = 0x47,
    DtmfJobFamily = 0x2B,
    FskFamily = 0x1F,
    WavePlayerFamily = 0x3C,
    AudioPlayerFamily = 0xA8,
    SmServiceFamily = 0x9E,
    RaloFamily = 0xE2,
};

enum SwitchSigEnu : unsigned {
    SwitchErrorSig = 0x6C25,
    SwitchT38ForcedDisconnectNotifSig = 0x6C3C,
    SwitchT38RegisterSig = 0x6C3E,
    SwitchT38DeregisterSig = 0x6C3F,
    SwitchConnectAnalogPortSig = 0x6C41,
    SwitchDisconnectAnalogPortSig = 0x6C42,
    SwitchConnectMusicPortSig = 0x6C43,
    SwitchStartCallRecordingSig = 0x6C46,
    SwitchStopCallRecordingSig = 0x6C47,
    SwitchCallRecorderStateSig = 0x6C48,
    SwitchAddToneRhythmsSig = 0x6C4D,
    SwitchRemoveToneRhythmsSig = 0x6C4E,
    SwitchCallRecordingErrorSig = 0x6C4F,
    SwitchStatisticsSig = 0x6C52,
    SwitchYagRFC4733DetectionSig = 0x6C53,
    DspCodeReloadedSig = 0x470B,
    AudioPlayerPortQuerySig = 0xA80B,
    SwitchAcsTimeoutSig = 0x6F01,
};

inline unsigned switchFamilyOf(unsigned sigNo) { return sigNo >> 8; }
inline unsigned switchOperationOf(unsigned sigNo) { return sigNo & 0xFF; }

// 0x6C25 failure answer and 0x6C3C T.38 forced disconnect, 88 bytes.
struct SwitchErrorRec {
    unsigned sigNo;
    unsigned unused4;
    CrConErrorS result;
    unsigned char unused84[4];
};
static_assert(sizeof(SwitchErrorRec) == 88, "failure answer");

// 0xA804 and 0xA805: the result at 12.
struct AudioPlayerErrorRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned unused8;
    CrConErrorS result;
};

// 0x6C48 call-recorder state, file name + 33 bytes.
struct SwitchCallRecorderStateRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> state;
    SignalT<unsigned short> portRef;
    unsigned char unused14[2];
    SignalT<unsigned> channel;
    SignalT<unsigned short> node;
    unsigned char unused22[2];
    SignalT<unsigned> destination;
    SignalT<unsigned short> fileIndex;
    char fileName[3];
};
static_assert(__builtin_offsetof(SwitchCallRecorderStateRec, fileName) == 30, "call-recorder state");
const unsigned switchCallRecorderStateFixedSize = 33;

// 0x6C4F call-recording error, 96 bytes.
struct SwitchCallRecordingErrorRec {
    unsigned sigNo;
    unsigned unused4;
    CrConErrorS result;
    SignalT<unsigned short> portRef;
    unsigned char unused86[2];
    SignalT<unsigned> channel;
    SignalT<unsigned> destination;
};
static_assert(sizeof(SwitchCallRecordingErrorRec) == 96, "call-recording error");

// 0x6C41 to 0x6C43, 32 bytes.
struct SwitchCmdAnalogPortRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned char> slotId;
    unsigned char unused13[3];
    CrConTimeSlotC::BaseType slotA;
    CrConTimeSlotC::BaseType slotB;
};
static_assert(sizeof(SwitchCmdAnalogPortRec) == 32, "analog port record");

// 0x6C52 statistics answer, 24 bytes.
struct SwitchLogTimeslotStatisticsRec {
    unsigned sigNo;
    unsigned unused4;
    SwitchLogTimeslotStatisticsS statistics;
};
static_assert(sizeof(SwitchLogTimeslotStatisticsRec) == 24, "statistics answer");

// Where the forwarded completions name their origin process.
const unsigned fskCompletionOriginOffset = 16;  // 0x6C31, 0x6C34
const unsigned audioPlayerEndOriginOffset = 12;  // 0xA806, 0xA807
const unsigned dtmfJobCompletedOriginOffset = 24;  // 0x2B03
const unsigned audioPlayerPortOffset = 8;  // 0xA80B
