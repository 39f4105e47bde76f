#pragma once
// Connection commands and the other requests of family 0x6C that name a
// connection, a port or a node. Network order from byte 8.

#include "CrToneEnum.h"
#include "SignalT.h"

#include <cstddef>

enum SwitchCmdSigEnu : unsigned {
    SwitchCreateOneWaySig = 0x6C06,
    SwitchStartTwoWaySig = 0x6C07,
    SwitchStartOneWaySig = 0x6C08,
    SwitchCreateTwoWaySig = 0x6C09,
    SwitchCreateConferenceSig = 0x6C0A,
    SwitchStartConferenceToneSig = 0x6C0B,
    SwitchCreateAnnouncementSig = 0x6C0C,
    SwitchAddToConnectionSig = 0x6C0D,
    SwitchRemoveFromConnectionSig = 0x6C0E,
    SwitchDeleteConnectionSig = 0x6C0F,
    SwitchStartCallWaitingSig = 0x6C10,
    SwitchStopCallWaitingSig = 0x6C11,
    SwitchStartIntrusionSig = 0x6C12,
    SwitchStopIntrusionSig = 0x6C13,
    SwitchHoldSig = 0x6C14,
    SwitchExternalHoldSig = 0x6C15,
    SwitchRetrieveSig = 0x6C16,
    SwitchExternalRetrieveSig = 0x6C17,
    SwitchStartHandsfreeSig = 0x6C18,
    SwitchStopHandsfreeSig = 0x6C19,
    SwitchStartToneSig = 0x6C1A,
    SwitchStopToneSig = 0x6C1B,
    SwitchActivateSig = 0x6C1C,
    SwitchDeactivateSig = 0x6C1D,
    SwitchStartMuteSig = 0x6C23,
    SwitchStopMuteSig = 0x6C24,
    SwitchStartDtmfReceiverSig = 0x6C28,
    SwitchStopDtmfReceiverSig = 0x6C29,
    SwitchUpdatePeerIPDetailsSig = 0x6C2A,
    SwitchMusicSettingsSig = 0x6C2B,
    SwitchMusicOnHoldFileNameSig = 0x6C2C,
    SwitchMusicOnHoldForIPPhonesSig = 0x6C2D,
    SwitchSatRegistrationSig = 0x6C40,
    SwitchStartMfToneSig = 0x6C49,
    SwitchStopMfToneSig = 0x6C4A,
    SwitchStartMfReceiverSig = 0x6C4B,
    SwitchStopMfReceiverSig = 0x6C4C,
};

// 0x6C06 to 0x6C17 and 0x6C1A to 0x6C1D, 56 bytes.
struct SwitchCmdRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9[3];
    SignalT<unsigned> connIdCopy;
    SignalT<unsigned> connId;
    SignalT<unsigned short> portRefA;
    unsigned char unused22[2];
    SignalT<unsigned> channelA;
    SignalT<unsigned short> portRefB;
    unsigned char unused30[2];
    SignalT<unsigned> channelB;
    SignalT<CrToneEnum> tone;
    unsigned char unused40[2];
    SignalT<bool> silent;
    unsigned char unused43;
    SignalT<unsigned short> routeId1;
    SignalT<unsigned short> routeId2;
    unsigned char unused48[8];
};
static_assert(offsetof(SwitchCmdRec, tone) == 36 && offsetof(SwitchCmdRec, silent) == 42 &&
                  offsetof(SwitchCmdRec, routeId2) == 46 && sizeof(SwitchCmdRec) == 56,
              "connection command");

// 0x6C18, 0x6C19 handsfree, 0x6C23, 0x6C24 mute and 0x6C29 stop DTMF
// receiver, 16 bytes.
struct SwitchPortCmdRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
};
static_assert(sizeof(SwitchPortCmdRec) == 16, "port command");
using SwitchHandsfreeRec = SwitchPortCmdRec;
using SwitchMuteRec = SwitchPortCmdRec;
using SwitchStopDtmfReceiverRec = SwitchPortCmdRec;

enum SatRegistrationEnu : unsigned { SatRegistrationCreate = 0, SatRegistrationInit = 1, SatRegistrationDestroy = 2 };

// 0x6C40 satellite registration.
struct SwitchSatRegistrationRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<SatRegistrationEnu> registration;
    SignalT<unsigned short> node;
    unsigned char unused14[2];
};
static_assert(sizeof(SwitchSatRegistrationRec) == 16, "satellite registration");

// 0x6C2B music settings, 0x6C2C music-on-hold file name (16 bytes and the
// name's length + 1) and 0x6C2D music on hold for IP phones, 16 bytes.
struct SwitchMusicSettingsRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> node;
    SignalT<unsigned char> source;
    SignalT<unsigned char> volume;
    unsigned char unused14[2];
};
struct SwitchMusicOnHoldFileNameRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> node;
    char name[4];
};
struct SwitchMusicOnHoldForIPPhonesRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> node;
    SignalT<bool> on;
    unsigned char unused13[3];
};
static_assert(sizeof(SwitchMusicSettingsRec) == 16 && sizeof(SwitchMusicOnHoldFileNameRec) == 16 &&
                  offsetof(SwitchMusicOnHoldFileNameRec, name) == 12 && sizeof(SwitchMusicOnHoldForIPPhonesRec) == 16,
              "music-on-hold records");
