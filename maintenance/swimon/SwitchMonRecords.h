#pragma once
// Signal family 0x6E: the switch monitor's trace records and requests. All
// fields in host order; records are laid over zeroed buffers, so bytes not
// named stay 0.

#include "SysDateTimeRec.h"

#include <cstdint>

enum SwitchMonSigEnu : unsigned {
    SwitchMonSwiMgrSig = 0x6E01,
    SwitchMonAceSig = 0x6E02,
    SwitchMonConnSig = 0x6E03,
    SwitchMonConnPathSig = 0x6E04,
    SwitchMonTextSig = 0x6E05,
    SwitchMonNoteSig = 0x6E06,
    SwitchMonDumpConnectionsSig = 0x6E07,
    SwitchMonDumpConnectionIdsSig = 0x6E08,
    SwitchMonDumpObjectsSig = 0x6E09,
    SwitchMonDumpSig = 0x6E0A,
    SwitchMonSwitchingDeviceInfoSig = 0x6E0C,
    SwitchMonDspInfoSig = 0x6E0D,
    SwitchMonQuovaInfoSig = 0x6E0F,
    SwitchMonChangeReceiveTsSig = 0x6E11,
    SwitchMonTraceAckSig = 0x6E15,
    SwitchMonAttachSig = 0x6E16,
    SwitchMonDetachSig = 0x6E17,
};

// Record types of 0x6E01; 0 opens a request, 1 closes it with the elapsed time.
enum SwitchMonSwiMgrEnu : unsigned {
    SwitchMonSwiMgrStart = 0,
    SwitchMonSwiMgrEnd = 1,
    SwitchMonSwiMgrCreateOneWay = 2,
    SwitchMonSwiMgrCreateTwoWay = 3,
    SwitchMonSwiMgrCreateConference = 4,
    SwitchMonSwiMgrCreateAnnouncement = 5,
    SwitchMonSwiMgrDeleteConnection = 6,
    SwitchMonSwiMgrStartOneWay = 7,
    SwitchMonSwiMgrStartTwoWay = 8,
    SwitchMonSwiMgrStartCallWaiting = 9,
    SwitchMonSwiMgrStopCallWaiting = 10,
    SwitchMonSwiMgrStartIntrusion = 11,
    SwitchMonSwiMgrStartSilentIntrusion = 12,
    SwitchMonSwiMgrStopSilentIntrusion = 13,
    SwitchMonSwiMgrStartHandsfree = 14,
    SwitchMonSwiMgrStopHandsfree = 15,
    SwitchMonSwiMgrStartMute = 16,
    SwitchMonSwiMgrStopMute = 17,
    SwitchMonSwiMgrStartConferenceTone = 18,
    SwitchMonSwiMgrAddToConnection = 19,
    SwitchMonSwiMgrRemoveFromConnection = 21,
    SwitchMonSwiMgrHold = 25,
    SwitchMonSwiMgrExternalHold = 26,
    SwitchMonSwiMgrRetrieve = 27,
    SwitchMonSwiMgrExternalRetrieve = 28,
    SwitchMonSwiMgrActivate = 29,
    SwitchMonSwiMgrDeactivate = 30,
    SwitchMonSwiMgrAllocate = 31,
    SwitchMonSwiMgrRemoteAllocate = 32,
    SwitchMonSwiMgrShare = 33,
    SwitchMonSwiMgrFree = 34,
    SwitchMonSwiMgrRemoteFree = 35,
    SwitchMonSwiMgrStartTone = 36,
    SwitchMonSwiMgrStopTone = 38,
    SwitchMonSwiMgrStartDtmfReceiver = 40,
    SwitchMonSwiMgrStopDtmfReceiver = 41,
    SwitchMonSwiMgrDecodedDtmf = 44,
    SwitchMonSwiMgrTelephoneEvent = 45,
    SwitchMonSwiMgrDectBChannelInfo = 46,
    SwitchMonSwiMgrConfigureIp = 47,
    SwitchMonSwiMgrConfigureIpForward = 48,
    SwitchMonSwiMgrRecording = 50,
    SwitchMonSwiMgrStartMfTone = 86,
    SwitchMonSwiMgrStopMfTone = 87,
    SwitchMonSwiMgrStartMfReceiver = 88,
    SwitchMonSwiMgrStopMfReceiver = 89,
    SwitchMonSwiMgrLocalWaypoint = 94,
    SwitchMonSwiMgrRemoteWaypoint = 95,
    SwitchMonSwiMgrRouteWaypoint = 96,
    SwitchMonSwiMgrRemoteIpConfig = 97,
    SwitchMonSwiMgrDtmfJob = 98,
    SwitchMonSwiMgrKillDtmfJob = 100,
    SwitchMonSwiMgrDtmfTmo = 102,
    SwitchMonSwiMgrIntraTwoWay = 103,
    SwitchMonSwiMgrIntraOneWay = 104,
    SwitchMonSwiMgrIntraAnnouncement = 105,
    SwitchMonSwiMgrIntraAdd = 106,
    SwitchMonSwiMgrIntraRemove = 107,
    SwitchMonSwiMgrIntraDelete = 108,
    SwitchMonSwiMgrIntraIntrusion = 109,
    SwitchMonSwiMgrIntraStopSilentIntrusion = 110,
    SwitchMonSwiMgrIntraCallWaiting = 111,
    SwitchMonSwiMgrIntraConferenceTone = 112,
    SwitchMonSwiMgrIntraStopCallWaiting = 113,
    SwitchMonSwiMgrIntraActivate = 114,
    SwitchMonSwiMgrIntraDeactivate = 115,
};

// Record types of 0x6E02 (the slot kinds the administrators write).
enum SwitchMonAceEnu : unsigned {
    SwitchMonAceChannelEnd = 70,
    SwitchMonAceTsAllocated = 71,
    SwitchMonAceTsReleased = 72,
    SwitchMonAceTsAllocFailed = 73,
};

// Events of 0x6E03.
enum SwitchMonConnsEnu : unsigned {
    SwitchMonConnCreateTwoWay = 0,
    SwitchMonConnCreateTwoWayFromConference = 1,
    SwitchMonConnTwoWayHeldBefore = 2,
    SwitchMonConnCreateTwoWayFromAnnouncement = 3,
    SwitchMonConnCreateTwoWayFromCallWaiting = 4,
    SwitchMonConnCreateTwoWayFromOneWay = 5,
    SwitchMonConnDeleteTwoWay = 6,
    SwitchMonConnActivateTwoWay = 7,
    SwitchMonConnDeactivateTwoWay = 8,
    SwitchMonConnHoldTwoWay = 9,
    SwitchMonConnRetrieveTwoWay = 10,
    SwitchMonConnCreateOneWay = 11,
    SwitchMonConnCreateOneWayFromTwoWay = 12,
    SwitchMonConnDeleteOneWay = 13,
    SwitchMonConnActivateOneWay = 14,
    SwitchMonConnDeactivateOneWay = 15,
    SwitchMonConnCreateConferenceFromTwoWay = 16,
    SwitchMonConnCreateConference = 17,
    SwitchMonConnDeleteConference = 18,
    SwitchMonConnActivateConference = 19,
    SwitchMonConnDeactivateConference = 20,
    SwitchMonConnHoldConference = 21,
    SwitchMonConnRetrieveConference = 22,
    SwitchMonConnAddToConference = 23,
    SwitchMonConnRemoveFromConference = 24,
    SwitchMonConnCreateAnnouncement = 25,
    SwitchMonConnDeleteAnnouncement = 26,
    SwitchMonConnActivateAnnouncement = 27,
    SwitchMonConnDeactivateAnnouncement = 28,
    SwitchMonConnAddToAnnouncement = 29,
    SwitchMonConnRemoveFromAnnouncement = 30,
    SwitchMonConnCreateIntrusion = 31,
    SwitchMonConnDeleteIntrusion = 32,
    SwitchMonConnActivateIntrusion = 33,
    SwitchMonConnDeactivateIntrusion = 34,
    SwitchMonConnCreateCallWaiting = 35,
    SwitchMonConnDeleteCallWaiting = 36,
    SwitchMonConnActivateCallWaiting = 37,
    SwitchMonConnDeactivateCallWaiting = 38,
};
enum SwitchMonConnPathEnu : unsigned {};

// Kinds of the text records 0x6E05 and 0x6E06.
enum SwitchMonTextEnu : unsigned {
    SwitchMonTextSwitchingNote = 0,
    SwitchMonTextAceNote = 1,
    SwitchMonTextSwitchingError = 2,
    SwitchMonTextSwiMgrError = 3,
    SwitchMonTextConMgrError = 4,
    SwitchMonTextConError = 5,
    SwitchMonTextAceError = 6,
    SwitchMonTextAcmError = 7,
};

struct SwitchMonHeadS {
    unsigned sigNo;
    unsigned unused4;
    SysDateRec date;
    SysTimeRec time;
    unsigned char unused18[2];
    std::uint32_t microSeconds;
    std::uint32_t elapsed;  // type-1 switch-manager records only
    std::uint32_t type;     // record type or text kind
};
static_assert(sizeof(SwitchMonHeadS) == 32, "the trace head");

struct SwitchMonSwiMgrRecS {
    SwitchMonHeadS head;
    std::uint32_t value[6];
    char text[1];
};

struct SwitchMonSwiMgrPrefRecS {
    SwitchMonHeadS head;
    std::uint32_t valueA;
    std::uint16_t portRef1;
    std::uint16_t unused38;
    std::uint32_t valueC;
    std::uint16_t portRef2;
    std::uint16_t unused46;
    std::uint32_t valueD;
    std::uint32_t valueB;
    std::uint32_t valueE;
    std::uint32_t valueF;
    char text[1];
};

struct SwitchMonAceRecS {
    SwitchMonHeadS head;
    std::uint16_t objId;
    std::uint16_t unused34;
    std::uint32_t value[8];
    char text1[41];
    char text2[41];
};

struct SwitchMonAceTsRecS {
    SwitchMonHeadS head;
    std::uint16_t objId;
    std::uint16_t unused34;
    unsigned char slot1[8];  // in-memory CrConTimeSlotC
    unsigned char slot2[8];
};

struct SwitchMonConnRecS {
    SwitchMonHeadS head;
    std::uint32_t connId;
    std::uint16_t objId1;
    std::uint16_t objId2;
    std::uint32_t value[3];
};

struct SwitchMonTextRecS {
    SwitchMonHeadS head;
    std::uint16_t objId;
    std::uint16_t unused34;
    std::uint32_t connId;
    char text[1];
};

// Requests of the monitor session to the switching process.
struct SwitchMonDumpRequestS {
    unsigned sigNo;
    unsigned char unused4[24];
    std::uint32_t id;  // connection id (0x6E07) or 16-bit object id (0x6E09)
};

static_assert(sizeof(SwitchMonSwiMgrRecS) >= 57 && __builtin_offsetof(SwitchMonSwiMgrRecS, text) == 56, "plain layout");
static_assert(__builtin_offsetof(SwitchMonSwiMgrPrefRecS, text) == 64, "port-reference layout");
static_assert(__builtin_offsetof(SwitchMonAceRecS, text1) == 68, "endpoint layout");
static_assert(__builtin_offsetof(SwitchMonAceRecS, text2) == 109, "endpoint layout");
static_assert(__builtin_offsetof(SwitchMonAceTsRecS, slot2) == 44, "time-slot layout");
static_assert(sizeof(SwitchMonConnRecS) == 52, "connection layout");
static_assert(__builtin_offsetof(SwitchMonTextRecS, text) == 40, "text layout");
