#pragma once
// The requests that tell the exchange's RTP control process "isRtpCtrlProc"
// where a DSP stream runs. Unlike most records their fields are in host
// byte order.

#include <cstdint>

struct SigRec;

// The RTP request's number shares its first digit with its T.38 sibling,
// which goes to the same process.
constexpr std::uint32_t IsRtpSwitchingReqSig = 0xA738;
constexpr std::uint32_t IsT38SwitchingReqSig = 0xA404;

struct IsRtpSwitchingReqRec {
    std::uint32_t sigNo;
    std::uint8_t unused4[4];
    std::uint8_t dspId;
    std::uint8_t unused9;
    std::uint16_t dspChannel;
    std::uint16_t dspSlot;
    std::uint16_t localPort;
    std::uint32_t localAddress;
    std::uint16_t peerPort;
    std::uint8_t unused22[2];
    std::uint32_t peerAddress;
    std::uint8_t direction;
    std::uint8_t unused29[3];
    std::uint64_t dspDevice;
    std::uint32_t codec;
    std::uint32_t frameLength;
    std::uint8_t zero;
    std::uint8_t unused49[7];
};
static_assert(sizeof(IsRtpSwitchingReqRec) == 56, "the IS RTP switching request");

struct IsT38SwitchingReqRec {
    std::uint32_t sigNo;
    std::uint8_t unused4[4];
    std::uint8_t value1;
    std::uint8_t unused9;
    std::uint16_t value2;
    std::uint16_t value3;
    std::uint8_t value4;
    std::uint8_t unused15;
    std::uint16_t value5;
    std::uint16_t value6;
    std::uint8_t unused20[4];
    std::uint64_t value7;
};
static_assert(sizeof(IsT38SwitchingReqRec) == 32, "the IS T.38 switching request");

class IsRtpSignalServiceC {
public:
    static IsRtpSwitchingReqRec* allocIsRtpSwitchingReqSig();
    static IsT38SwitchingReqRec* allocIsT38SwitchingReqSig();
};
