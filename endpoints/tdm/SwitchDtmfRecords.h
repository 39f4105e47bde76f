#pragma once
// DTMF records an endpoint reads and writes: the digit jobs of family 0x2B,
// the port timers, the telephone events of the IP side and the digit
// reports to call control. Network order from byte 8.

#include "SignalT.h"

#include <cstddef>

enum : unsigned {
    DtmfJobStartSig = 0x2B01,
    DtmfJobKillSig = 0x2B02,
    DtmfJobCompletedSig = 0x2B03,
    DtmfJobTmoSig = 0x2B04,
    DtmfDigitDecodedSig = 0x039B,
    DtmfDigitFromEventSig = 0x039C,
};

// Port and channel timers 0x6C33, 0x6C39, 0x6C44 and 0x2B04, 16 bytes.
struct SwitchPortTmoRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    unsigned char unused10[2];
    SignalT<unsigned> channel;
};
static_assert(sizeof(SwitchPortTmoRec) == 16, "port timer");
struct SwitchDtmfTmoRec : SwitchPortTmoRec {};

// 0x2B01 DTMF digits (32 bytes and the digits with their NUL), 0x2B02
// stop (32 bytes).
struct SwitchDtmfRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> value;
    SignalT<unsigned short> portRef;
    unsigned char unused14[2];
    SignalT<unsigned> channel;
    SignalT<bool> confirm;
    unsigned char unused21[3];
    SignalT<unsigned> requester;
    char digits[4];
};
static_assert(offsetof(SwitchDtmfRec, digits) == 28 && sizeof(SwitchDtmfRec) == 32, "DTMF digits");

// 0x2B03 DTMF job completed, 32 bytes.
struct SwitchDtmfCompletedRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> value;
    unsigned char unused10[2];
    SignalT<unsigned short> portRef;
    unsigned char unused14[2];
    SignalT<unsigned> channel;
    unsigned unused20;
    SignalT<unsigned> requester;
    unsigned unused28;
};
static_assert(sizeof(SwitchDtmfCompletedRec) == 32, "DTMF completed");

// 0x6C53 RFC 4733 event from the IP side.
struct SwitchYagRFC4733DetectionRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    unsigned char unused10[2];
    SignalT<unsigned> channel;
    SignalT<unsigned> event;
};
static_assert(sizeof(SwitchYagRFC4733DetectionRec) == 20, "RFC 4733 event");

// 0x039B (digit of the DTMF receiver) and 0x039C (digit of a telephone
// event), 68 bytes: one digit as a Q.931 INFORMATION message with a Called
// party number element.
struct DtmfDigitReportRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char reserved8[8];
    SignalT<unsigned short> channel;
    SignalT<unsigned short> reserved18;
    SignalT<unsigned short> messageLength;
    SignalT<unsigned short> portRef;
    unsigned char reserved24[8];
    SignalT<unsigned short> terminalId;
    SignalT<unsigned short> sessionId;
    SignalT<unsigned short> callId;
    unsigned char reserved38[4];
    unsigned char message[20];
    unsigned char unused62[6];
};
static_assert(offsetof(DtmfDigitReportRec, message) == 42 && sizeof(DtmfDigitReportRec) == 68, "digit report");
