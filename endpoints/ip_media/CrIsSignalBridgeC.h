#pragma once
// Fills and sends the requests to the RTP control process; no answer comes,
// and a failed send frees the signal unreported.

#include <cstdint>

class CrIsSignalBridgeC {
public:
    static void sendIsRtpSwitchingReqSig(std::uint8_t dspId, std::uint16_t dspChannel, std::uint16_t dspSlot,
                                         std::uint16_t localPort, std::uint32_t localAddress, std::uint16_t peerPort,
                                         std::uint32_t peerAddress, std::uint8_t direction, std::uint64_t dspDevice,
                                         std::uint32_t codec, std::uint32_t frameLength);
    static void sendIsT38SwitchingReqSig(std::uint8_t value1, std::uint16_t value2, std::uint16_t value3,
                                         std::uint8_t value4, std::uint16_t value5, std::uint16_t value6,
                                         std::uint64_t value7);
};
