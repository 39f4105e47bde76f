#pragma once
// Requests about switch objects (0x6C01 to 0x6C05), from call control and
// between the switching processes of two nodes. Network order from byte 8.

#include "CrAceEnums.h"
#include "CrT38DirectionEnu.h"
#include "SignalT.h"
#include "SmCountryEnum.h"

#include <cstddef>

enum SwitchObjectSigEnu : unsigned {
    SwitchObjectAllocSig = 0x6C01,
    SwitchObjectShareSig = 0x6C02,
    SwitchObjectFreeSig = 0x6C03,
    SwitchObjectSetBChannelInfoSig = 0x6C04,
    SwitchObjectConfigureIPSig = 0x6C05,
};

// The port-kind part of 0x6C01; only DECT objects fill it.
struct SwitchPortParamUnion {
    SignalT<unsigned short> handsetId;
    unsigned char unused2[2];
    SignalT<CrBChanInfoEnum> bChannelInfo;
    SignalT<unsigned short> portRef;
    unsigned char unused10[2];
    SignalT<unsigned> channel;
};
static_assert(sizeof(SwitchPortParamUnion) == 16, "port parameters");

// 0x6C01, 48 bytes and the name with its NUL (a single NUL without name).
struct SwitchObjectAllocRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned char> portType;
    unsigned char unused13[3];
    SignalT<unsigned> channel;
    SignalT<bool> allocFlag;
    unsigned char unused21[3];
    SignalT<SmCountryEnum> country;
    SwitchPortParamUnion param;
    char name[4];
};
static_assert(offsetof(SwitchObjectAllocRec, param) == 28 && offsetof(SwitchObjectAllocRec, name) == 44 &&
                  sizeof(SwitchObjectAllocRec) == 48,
              "allocation request");
const unsigned switchObjectAllocFixedSize = offsetof(SwitchObjectAllocRec, name);

// 0x6C02 share and 0x6C03 free, 24 bytes.
struct SwitchObjectCmdRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<unsigned short> portRef2;
    unsigned char unused18[2];
    SignalT<unsigned> channel2;
};
static_assert(sizeof(SwitchObjectCmdRec) == 24, "share and free request");

// 0x6C04, 32 bytes.
struct SwitchObjectDestRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> handsetId;
    SignalT<CrBChanInfoEnum> bChannelInfo;
    SignalT<unsigned short> portRef;
    unsigned char unused18[2];
    SignalT<unsigned> channel;
    SignalT<unsigned short> portRef2;
    unsigned char unused26[2];
    SignalT<unsigned> channel2;
};
static_assert(sizeof(SwitchObjectDestRec) == 32, "B-channel information request");

// 0x6C05, 380 bytes; switching process to switching process only.
struct SwitchObjectIPRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<unsigned short> localUdpPort;
    unsigned char unused18[2];
    SignalT<unsigned> peerIpAddress;
    SignalT<unsigned short> peerUdpPort;
    unsigned char unused26[2];
    SignalT<unsigned> codecType;
    SignalT<unsigned> frameLength;
    unsigned char auxiliary[32];
    unsigned char t38Parameters[24];
    SignalT<CrT38DirectionEnu> t38Direction;
    SignalT<bool> routeStatusSuccess;
    SignalT<bool> fopToneDetection;
    char localCryptoText[140];
    char peerCryptoText[140];
    unsigned char unused378[2];
};
static_assert(offsetof(SwitchObjectIPRec, auxiliary) == 36 && offsetof(SwitchObjectIPRec, t38Direction) == 92 &&
                  offsetof(SwitchObjectIPRec, localCryptoText) == 98 &&
                  offsetof(SwitchObjectIPRec, peerCryptoText) == 238 && sizeof(SwitchObjectIPRec) == 380,
              "configure IP request");
