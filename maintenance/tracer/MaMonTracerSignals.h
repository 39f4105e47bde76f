#pragma once
// Family 0x27 between a trace-channel manager and the list-output process.
// The manager handle is the manager's address in host order; fields of
// SignalT are in network order, the others in host order.

#include "SignalT.h"

#include <cstddef>
#include <cstdint>

enum : unsigned {
    MaMonSigTraceText = 0x2700,
    MaMonSigAttach = 0x2701,
    MaMonSigDetach = 0x2702,
    MaMonSigSetAllChannels = 0x2703,
    MaMonSigChannelMaskQuery = 0x2704,
    MaMonSigChannelMaskAnswer = 0x2705,
    MaMonSigSetChannel = 0x2706,
    MaMonSigOutputOn = 0x2707,
    MaMonSigOutputOff = 0x2708,
    MaMonSigTracingOff = 0x2709,
    MaMonSigOtherManager = 0x270F,
};

struct MaMonTracerCommandS {
    unsigned int sigNo;
    unsigned int unused4;
    std::uint64_t manager;
};

// 0x2701: the name list follows at +41, 49 + its length bytes in all.
struct MaMonTracerAttachS {
    unsigned int sigNo;
    unsigned int unused4;
    std::uint64_t manager;
    std::uint64_t searchManager;  // the handle while it travels as the search answer
    SignalT<unsigned int> processId;
    SignalT<unsigned short> applicationPort;
    unsigned char unused30[2];
    SignalT<unsigned int> defaultHigh;
    SignalT<unsigned int> defaultLow;
    unsigned char channelCount;
    char names[1];
};

struct MaMonTracerSetAllS {
    MaMonTracerCommandS head;
    unsigned char unused16[4];
    SignalT<unsigned int> high;
    SignalT<unsigned int> low;
};

struct MaMonTracerSetChannelS {
    MaMonTracerCommandS head;
    unsigned char unused16[2];
    unsigned char channel;
    unsigned char on;
};

// 0x2707: the output's name, ending with a zero byte, from +24.
struct MaMonTracerOutputOnS {
    MaMonTracerCommandS head;
    unsigned char unused16[4];
    SignalT<unsigned int> destination;
    char name[1];
};

static_assert(offsetof(MaMonTracerAttachS, processId) == 24, "0x2701 layout");
static_assert(offsetof(MaMonTracerAttachS, defaultHigh) == 32, "0x2701 layout");
static_assert(offsetof(MaMonTracerAttachS, channelCount) == 40, "0x2701 layout");
static_assert(offsetof(MaMonTracerAttachS, names) == 41, "0x2701 layout");
static_assert(offsetof(MaMonTracerSetAllS, high) == 20, "0x2703 layout");
static_assert(offsetof(MaMonTracerSetChannelS, channel) == 18, "0x2706 layout");
static_assert(offsetof(MaMonTracerOutputOnS, destination) == 20, "0x2707 layout");
static_assert(offsetof(MaMonTracerOutputOnS, name) == 24, "0x2707 layout");
