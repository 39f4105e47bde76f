#pragma once
// Requests for services on single endpoints (analog lines, DTMF, MF, FSK,
// detectors, analog modem, call recording, tone rhythms, IP details), the
// DTMF jobs of family 0x2B and the timers that come back to the switching
// process. Network order from byte 8 unless said.

#include "ArMedDirectionEnu.h"
#include "ArSigSwitchProcessIdEnu.h"
#include "CrAceEnums.h"
#include "CrDspToneEnums.h"
#include "ArVntCountryEnu.h"
#include "SignalT.h"
#include "SwitchCallRecordingRec.h"
#include "SwitchDtmfRecords.h"
#include "SwitchFskModulatorRec.h"

#include <cstddef>

// 0x6C1E analog information, 0x6C1F, 0x6C21, 0x6C22, 28 bytes.
struct SwitchObjectAnalogRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<CrAnalogInfoEnum> info;
    SignalT<bool> allocate;
    unsigned char unused17[3];
    SignalT<unsigned> value;
    SignalT<unsigned char> digit;
    unsigned char unused25[3];
};
static_assert(sizeof(SwitchObjectAnalogRec) == 28, "analog record");

// 0x6C20, 20 bytes.
struct SwitchDialToneDetS {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<bool> allocate;
    unsigned char unused13;
    SignalT<unsigned short> value16;
    SignalT<unsigned> value;
};
static_assert(sizeof(SwitchDialToneDetS) == 20, "dial-tone detector");

// 0x6C45, 12 bytes.
struct SwitchCmdAnalogModemRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
};
static_assert(sizeof(SwitchCmdAnalogModemRec) == 12, "analog modem");

struct SwitchDualToneAlertSigTmoRec : SwitchPortTmoRec {};
struct SwitchTerminalFskPacketTmoRec : SwitchPortTmoRec {};
struct SwitchDelayStartAnalogModemTmoRec : SwitchPortTmoRec {};

// 0x6C28, 28 bytes.
struct SwitchStartDtmfReceiverRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<ArSigSwitchProcessIdEnu> process;
    SignalT<bool> flag1;
    SignalT<bool> flag2;
    SignalT<unsigned short> reportPortRef;
    SignalT<unsigned> reportChannel;
};
static_assert(sizeof(SwitchStartDtmfReceiverRec) == 28, "start DTMF receiver");

// 0x6C49 start MF tone and 0x6C4B start MF receiver, 16 bytes; the stops
// 0x6C4A and 0x6C4C are their first 12 bytes. No flag byte.
struct SwitchStartMfToneRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned short> value;
    SignalT<bool> flag;
    unsigned char unused15;
};
struct SwitchStartMfToneReceiverRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<bool> flag;
    unsigned char unused13[3];
};
const unsigned switchStopMfSize = 12;
static_assert(sizeof(SwitchStartMfToneRec) == 16 && sizeof(SwitchStartMfToneReceiverRec) == 16, "MF records");

// 0x6C2F, 28 bytes.
struct SwitchFskDemodulatorRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<bool> allocate;
    SignalT<bool> container;
    unsigned char unused18[2];
    SignalT<unsigned> value;
    SignalT<CrDspFskHookStateEnum> hookState;
};
static_assert(sizeof(SwitchFskDemodulatorRec) == 28, "FSK demodulator");

// 0x6C32, 24 bytes.
struct SwitchDualToneAlertSigRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<CrDspFskHookStateEnum> hookState;
    SignalT<unsigned> origin;
};
static_assert(sizeof(SwitchDualToneAlertSigRec) == 24, "dual-tone alerting");

// 0x6C35, 24 bytes.
struct SwitchDualToneReceiverRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<bool> allocate;
    unsigned char unused17[3];
    SignalT<unsigned> value;
};
static_assert(sizeof(SwitchDualToneReceiverRec) == 24, "dual-tone receiver");

// 0x6C36 (20 bytes and the packet) and 0x6C37 (20 bytes). No flag byte.
struct SwitchAnalogTerminalFskPacketRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    unsigned char unused10[2];
    SignalT<unsigned> channel;
    SignalT<bool> autonomous;
    SignalT<bool> flag;
    SignalT<unsigned char> length;
    unsigned char packet[1];
};
static_assert(offsetof(SwitchAnalogTerminalFskPacketRec, packet) == 19 && sizeof(SwitchAnalogTerminalFskPacketRec) == 20,
              "terminal FSK packet");

// 0x6C3A, 28 bytes.
struct SwitchCongestionToneDetRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<bool> allocate;
    unsigned char unused17[3];
    SignalT<unsigned> value;
    SignalT<bool> flag2;
    SignalT<bool> levelTwo;
    unsigned char unused26[2];
};
static_assert(sizeof(SwitchCongestionToneDetRec) == 28, "congestion-tone detector");

// 0x6C4D add and 0x6C4E remove tone rhythms, 20 bytes and the text with
// its NUL. No flag byte.
struct SwitchHandleToneRhythmsRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> node;
    unsigned char unused10[2];
    SignalT<ArVntCountryEnu> country;
    char text[4];
};
static_assert(offsetof(SwitchHandleToneRhythmsRec, text) == 16 && sizeof(SwitchHandleToneRhythmsRec) == 20,
              "tone rhythms");

// 0x6C2A update peer IP details, 392 bytes.
struct UpdatePeerIPDetailsNotifRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<unsigned> value;
    SignalT<unsigned short> localUdpPort;
    SignalT<unsigned short> peerPortRef;
    SignalT<unsigned> peerChannel;
    SignalT<unsigned> peerIpAddress;
    SignalT<unsigned short> peerUdpPort;
    unsigned char unused34[2];
    SignalT<unsigned> codec;
    SignalT<unsigned> frameLength;
    unsigned char auxiliary[32];
    SignalT<unsigned> value2;
    unsigned char t38Parameters[24];
    char localCryptoText[140];
    char peerCryptoText[140];
    SignalT<ArMedDirectionEnu> direction;
    SignalT<bool> flag2;
    unsigned char unused389[3];
};
static_assert(offsetof(UpdatePeerIPDetailsNotifRec, auxiliary) == 44 &&
                  offsetof(UpdatePeerIPDetailsNotifRec, t38Parameters) == 80 &&
                  offsetof(UpdatePeerIPDetailsNotifRec, localCryptoText) == 104 &&
                  offsetof(UpdatePeerIPDetailsNotifRec, peerCryptoText) == 244 &&
                  offsetof(UpdatePeerIPDetailsNotifRec, direction) == 384 && sizeof(UpdatePeerIPDetailsNotifRec) == 392,
              "peer IP details");
const unsigned cryptoTextSize = 140;

// 0x6E11 change receiving time slot from the switch monitor, 24 bytes, host
// order.
struct SwitchMonChangeReceiveTsRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char unused8[2];
    unsigned short portRef;
    unsigned short channel;
    unsigned char unused14[2];
    unsigned char slot[8];
};
static_assert(sizeof(SwitchMonChangeReceiveTsRec) == 24, "change receiving time slot");
