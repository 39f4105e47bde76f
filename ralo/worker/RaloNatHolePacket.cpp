#include "RaloNatHolePacket.h"

#include "RaloBigEndian.h"

#include <cstring>

namespace {
const int kRtpHeaderLength = 12;
const int kZeroPacketLength = 64;
const std::uint32_t kSsrc = 0x4A3B2C1D;

} // namespace

int raloNatHolePacket(std::uint32_t mode, std::uint32_t heartBeat, unsigned char* data)
{
    if (mode != 2) {
        std::memset(data, 0, kZeroPacketLength);
        return kZeroPacketLength;
    }
    data[0] = 0x80;
    data[1] = 0x14;
    raloPutBigEndian(data + 2, heartBeat, 2);
    raloPutBigEndian(data + 4, heartBeat * 1000, 4);
    raloPutBigEndian(data + 8, kSsrc, 4);
    return kRtpHeaderLength;
}
