#pragma once
// The requests that reach the analog, analog-modem and FSK-sender
// endpoints, and what they write: the late results to their requesters
// (0x6C31, 0x6C34, 0x6C38, 0x6C3B) and the timers they set on themselves
// (0x6C33, 0x6C39, 0x6C44). Network order from byte 8.

#include "SignalT.h"
#include "SwitchDtmfRecords.h"

enum : unsigned {
    SwitchAnalogInfoSig = 0x6C1E,
    SwitchAllocDtmfRecSig = 0x6C1F,
    SwitchAllocDialToneRecSig = 0x6C20,
    SwitchAllocDtmfTransSig = 0x6C21,
    SwitchTransmitDtmfDigitSig = 0x6C22,
    SwitchFskDemodulatorSig = 0x6C2F,
    SwitchFskModulatorSig = 0x6C30,
    SwitchDualToneAlertSig = 0x6C32,
    SwitchDualToneReceiverSig = 0x6C35,
    SwitchTerminalFskPacketStartSig = 0x6C36,
    SwitchTerminalFskPacketStopSig = 0x6C37,
    SwitchCongestionToneDetSig = 0x6C3A,
    SwitchAnalogModemUpdateSig = 0x6C45,
    DspFskMessageSentSig = 0x4734,
    FskMessageSentSig = 0x1F1B,
};
enum : unsigned {
    SwitchCompletedFskModulatorSig = 0x6C31,
    SwitchDualToneAlertSigTmoSig = 0x6C33,
    SwitchCompletedDualToneAlertSig = 0x6C34,
    SwitchFskPacketCompleteSig = 0x6C38,
    SwitchTerminalFskPacketTmoSig = 0x6C39,
    SwitchCongestionToneDetectedSig = 0x6C3B,
    SwitchDelayStartAnalogModemTmoSig = 0x6C44,
};

// 0x6C31 FSK message sent and 0x6C34 alert signal ended, 24 bytes.
struct SwitchCompletedRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    unsigned char unused10[2];
    SignalT<unsigned> channel;
    SignalT<unsigned> reference;
    SignalT<bool> result;
    unsigned char unused21[3];
};
static_assert(sizeof(SwitchCompletedRec) == 24, "completion");

// 0x6C38 FSK packet complete, 20 bytes.
struct SwitchFskPacketCompleteRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    unsigned char unused10[2];
    SignalT<unsigned> channel;
    SignalT<bool> flag;
    SignalT<bool> flag2;
    unsigned char unused18[2];
};
static_assert(sizeof(SwitchFskPacketCompleteRec) == 20, "FSK packet complete");

// 0x6C3B congestion tone detected: the port timer's layout.
struct SwitchCongestionToneDetectedRec : SwitchPortTmoRec {};
