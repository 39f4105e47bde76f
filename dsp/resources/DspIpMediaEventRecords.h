#pragma once
// The events of the RTP and T.38 channels: an RFC 4733 telephone event to
// the channel's owner, and the T.38 events to the network manager and to
// the switching core. Network order but the flags.

#include "SignalT.h"

#include <cstddef>

enum : unsigned {
    DspRFC4733EventSig = 0x474B,
    MrT38EventSig = 0x3114,
    SwitchT38ForcedDisconnectSig = 0x6C3D,
};

struct DspRFC4733EventRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> resourceId;
    unsigned short unused10;
    SignalT<unsigned> signalId1;
    SignalT<unsigned> signalId2;
    // Bits 0-3 the event; bit 9 its end, else bit 8.
    SignalT<unsigned> event;
};
static_assert(sizeof(DspRFC4733EventRec) == 24 && offsetof(DspRFC4733EventRec, event) == 20, "0x474B");

struct MrT38EventRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portReference;
    SignalT<unsigned short> bChannel;
};
static_assert(sizeof(MrT38EventRec) == 12, "0x3114");

struct SwitchT38ForcedDisconnetS {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> first;
    unsigned char unused9;
    SignalT<unsigned short> portReference;
    SignalT<unsigned> bChannel;
    SignalT<bool> second;
    unsigned char unused17[3];
};
static_assert(sizeof(SwitchT38ForcedDisconnetS) == 20 && offsetof(SwitchT38ForcedDisconnetS, bChannel) == 12 &&
                  offsetof(SwitchT38ForcedDisconnetS, second) == 16,
              "0x6C3D");
