#pragma once
// Family 0xE2: brol's commands to the media proxy "raloContProc" and its
// answers. Fields from byte 8 on, in network order.

#include "SignalT.h"

#include <cstdint>

enum RaloMinorEnu : unsigned {
    RaloSetEnable = 0x01,
    RaloReplySetEnable = 0x02,
    RaloGetRunTimeData = 0x03,
    RaloReplyGetRunTimeData = 0x04,
    RaloAllocEndpoint = 0x05,
    RaloFreeEndPoint = 0x06,
    RaloOpenIpRx = 0x07,
    RaloOpenIpTx = 0x08,
    RaloCloseIpRx = 0x09,
    RaloCloseIpTx = 0x0A,
    RaloConnectTwoWay = 0x0B,
    RaloConnectOneWay = 0x0C,
    RaloDisconnectTwoWay = 0x0D,
    RaloDisconnectOneWay = 0x0E,
    RaloEnableSwiMonTracing = 0x0F,
    RaloDisableSwiMonTracing = 0x10,
    RaloStartLogging = 0x11,
    RaloStopLogging = 0x12,
    RaloCommandDone = 0x13,
    RaloReply = 0x14,
    RaloEnabled = 0x15,
    RaloDisabled = 0x16,
    RaloIamBrol = 0x17,
};

const unsigned raloFamily = 0xE200;

constexpr unsigned raloSigNo(RaloMinorEnu minor) { return raloFamily | minor; }

// The state word of 0xE204.
enum RaloAsynchFacadeState : unsigned {
    RaloStateDisabled = 0,
    RaloStateEnabled = 2,
};

struct RaloSetEnableS {  // 0xE201, 16 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> enable;
    SignalT<unsigned short> firstPort;
    SignalT<unsigned short> lastPort;
};

struct RaloReplySetEnableS {  // 0xE202, 16 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> status;
    unsigned char enable[4];  // the request's field, unchanged
};

struct RaloReplyGetRunTimeDataS {  // 0xE204, 24 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> status;
    SignalT<unsigned> state;
    SignalT<unsigned> activeChannels;
    SignalT<unsigned> value20;
};

struct RaloEndpointS {  // 0xE205, 0xE206, 0xE209, 0xE20A, 16 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> portRef;
    SignalT<unsigned> channel;
};

struct RaloOpenIpS {  // 0xE207, 0xE208, L + 41 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> portRef;
    SignalT<unsigned> channel;
    SignalT<unsigned> peerAddress;
    SignalT<unsigned> peerPort;
    SignalT<unsigned> localAddress;
    SignalT<unsigned> localPort;
    SignalT<unsigned> cryptoLength;  // without the NUL
    char crypto[1];
};

struct RaloConnectS {  // 0xE20B to 0xE20E, 24 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> portRefA;
    SignalT<unsigned> channelA;
    SignalT<unsigned> portRefB;  // the source of a one-way relay
    SignalT<unsigned> channelB;
};

struct RaloCommandDoneS {  // 0xE213, inside ralo, host order, n + 28 bytes
    unsigned sigNo;
    unsigned unused4;
    std::uint32_t requester;
    std::uint32_t length;
    unsigned char reply[1];
};

const unsigned raloReplySize = 28;  // 0xE214, no content
const unsigned raloPlainSize = 8;   // 0xE203, 0xE20F to 0xE212, 0xE215 to 0xE217

static_assert(sizeof(RaloSetEnableS) == 16 && sizeof(RaloReplySetEnableS) == 16, "enable records");
static_assert(sizeof(RaloReplyGetRunTimeDataS) == 24, "state record");
static_assert(sizeof(RaloEndpointS) == 16 && sizeof(RaloConnectS) == 24, "endpoint records");
static_assert(__builtin_offsetof(RaloOpenIpS, crypto) == 36, "open record");
static_assert(__builtin_offsetof(RaloCommandDoneS, reply) == 16, "command-done record");
