#pragma once
// The commands to the IP-phone control process "agAllProc" for phones of
// the system's own protocol; fields in network byte order, the channel
// field always the endpoint's channel + 1.

#include <cstdint>

constexpr std::uint32_t IpPhoneSwitchingCmdSig = 0x8E00;  // 68 bytes
constexpr std::uint32_t IpPhonePlayToneCmdSig = 0x8E01;   // 20 bytes
constexpr std::uint32_t IpPhonePlayDtmfCmdSig = 0x8E02;   // 16 bytes
constexpr std::uint32_t IpPhoneStopToneCmdSig = 0x8E03;   // 12 bytes
constexpr std::uint32_t IpPhoneDefineToneCmdSig = 0x8E04; // 116 bytes + the definition's length
