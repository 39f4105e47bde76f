#pragma once
// The DSP interface request 0x471B and its answer 0x471C: between threads of
// brol only, in host order, with pointers into the waiting caller's memory.
// The client numbers each request; the answer echoes the number, so an
// answer that comes after its caller gave up is never taken for another.

#include "CrDspToneEnums.h"

#include <cstdint>

class CrConTimeSlotC;
class CrDspResourceIdC;

enum : unsigned {
    DspInterfaceRequestSig = 0x471B,
    DspInterfaceReplySig = 0x471C,
};

// Every action of the request, 0 to 75; 9, 21 and 28 to 30 have no handler.
enum CrDspInterfaceActionEnu : unsigned {
    CrDspActionDealloc = 0,
    CrDspActionDisconnect = 1,
    CrDspActionAllocToneGen = 2,
    CrDspActionConnectToneGen = 3,
    CrDspActionAllocToneDet = 4,
    CrDspActionAllocRobustToneDet = 5,
    CrDspActionConnectToneDet = 6,
    CrDspActionAllocDialToneDet = 7,
    CrDspActionConnectDialToneDet = 8,
    CrDspActionNone9 = 9,
    CrDspActionAllocDect = 10,
    CrDspActionConnectDect = 11,
    CrDspActionChangeDectTone = 12,
    CrDspActionDectUpdateWord = 13,
    CrDspActionDectUpdate = 14,
    CrDspActionAllocIpMediaG711Srtp = 15,
    CrDspActionAllocIpMediaG711 = 16,
    CrDspActionAllocIpMediaG729Srtp = 17,
    CrDspActionAllocIpMediaG729 = 18,
    CrDspActionConnectIpMedia = 19,
    CrDspActionRtpUpdate = 20,
    CrDspActionNone21 = 21,
    CrDspActionAllocWaveList1 = 22,
    CrDspActionAllocWaveList2 = 23,
    CrDspActionAllocWaveList3 = 24,
    CrDspActionAllocCallRecorder = 25,
    CrDspActionConnectWavePlayer = 26,
    CrDspActionConnectWaveRecorder = 27,
    CrDspActionAllocHandsfree = 28,
    CrDspActionConnectHandsfree = 29,
    CrDspActionHandsfreeUpdate = 30,
    CrDspActionAllocCallWaiting = 31,
    CrDspActionConnectCallWaiting = 32,
    CrDspActionCallWaitingTone = 33,
    CrDspActionCallWaitingDisconnectTone = 34,
    CrDspActionAllocIntrusion = 35,
    CrDspActionConnectIntrusion = 36,
    CrDspActionIntrusionTone = 37,
    CrDspActionIntrusionDisconnectTone = 38,
    CrDspActionAllocConference = 39,
    CrDspActionConnectConference = 40,
    CrDspActionAddToConference = 41,
    CrDspActionRemoveFromConference = 42,
    CrDspActionConferenceTone = 43,
    CrDspActionConferenceDisconnectTone = 44,
    CrDspActionMuteParty = 45,
    CrDspActionUnmuteParty = 46,
    CrDspActionModulReset = 47,
    CrDspActionAnswerOnly = 48,
    CrDspActionAllocSimpleConnect = 49,
    CrDspActionConnectSimpleConnect = 50,
    CrDspActionAllocSimpleDectConnect = 51,
    CrDspActionAllocTempSensor = 52,
    CrDspActionReadTempSensor = 53,
    CrDspActionAllocGpio = 54,
    CrDspActionWriteGpio = 55,
    CrDspActionAllocQIRT7SimpleConnect = 56,
    CrDspActionAllocFskDemodulator = 57,
    CrDspActionConnectFskDemodulator = 58,
    CrDspActionAllocFskSender = 59,
    CrDspActionConnectFskSender = 60,
    CrDspActionAllocCongToneDet = 61,
    CrDspActionConnectCongToneDet = 62,
    CrDspActionAllocIpMediaT38 = 63,
    CrDspActionAllocDualToneDet = 64,
    CrDspActionConnectDualToneDet = 65,
    CrDspActionAllocAnalogModem = 66,
    CrDspActionConnectAnalogModem = 67,
    CrDspActionUpdateDisconnectV42 = 68,
    CrDspActionAllocAudioMixer = 69,
    CrDspActionConnectAudioMixer = 70,
    CrDspActionAllocMFToneGen = 71,
    CrDspActionConnectMFToneGen = 72,
    CrDspActionAllocMFToneDet = 73,
    CrDspActionConnectMFToneDet = 74,
    CrDspActionCpuTest = 75,
};

struct DspInterfaceRequestRec {
    unsigned sigNo;
    unsigned unused4;
    CrDspInterfaceActionEnu action;
    unsigned unused12;
    CrDspResourceIdC* resourceId;
    CrConTimeSlotC const* timeSlot[8];
    unsigned tone;
    crDspAttenuationEnum attenuation;
    unsigned detAttenuation;
    std::uint16_t controlWord;
    std::uint16_t controlWord2;
    std::uint32_t requestNumber;  // the first reserved word
    std::uint32_t reserved108;
    unsigned ownerProcess;
    unsigned signalId1;
    unsigned signalId2;
    unsigned char dspIndex;
    unsigned char unused125;
    std::uint16_t slotId;
    void* mediaParameters;
    unsigned codec;
    std::uint16_t gpioValue;
    std::uint16_t unused142;
    unsigned dtmfDirection;
    unsigned fskHookState;
    unsigned fskFrequency;
    std::uint16_t fskLength;
    std::uint16_t portReference;
    std::uint16_t bChannel;
    unsigned char flag1;
    unsigned char flag2;
    unsigned char volume;
    unsigned char intrusionFlag;
    unsigned char detectorFlag;
    unsigned char mfFlag;
};
static_assert(sizeof(DspInterfaceRequestRec) == 168, "the request record");
static_assert(__builtin_offsetof(DspInterfaceRequestRec, ownerProcess) == 112, "request layout");
static_assert(__builtin_offsetof(DspInterfaceRequestRec, mediaParameters) == 128, "request layout");
static_assert(__builtin_offsetof(DspInterfaceRequestRec, portReference) == 158, "request layout");

struct DspInterfaceReplyRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned result;  // 0 success
    std::uint32_t requestNumber;  // echoed from the request
    CrDspResourceIdC* resourceId;
    unsigned char dspId;
    unsigned char unused25;
    std::uint16_t slotId;
    std::uint16_t channel;
    std::uint16_t unused30;
    unsigned dspProcess;
    unsigned unused36;
    void* dspDevice;
};
static_assert(sizeof(DspInterfaceReplyRec) == 48, "the answer record");
