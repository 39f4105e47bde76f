#include "udpparty.h"

#include "srtppeer.h"
#include "testports.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const uint32_t loopback = 0x7F000001;

sockaddr_in loopbackAddress(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(loopback);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

bool udpparty__natOpening(const std::vector<unsigned char>& packet)
{
    const unsigned char ssrc[] = {0x4A, 0x3B, 0x2C, 0x1D};
    if (packet.size() == 12)
        return packet[0] == 0x80 && packet[1] == 0x14 && std::equal(ssrc, ssrc + 4, packet.begin() + 8);
    return packet.size() == 64 && std::all_of(packet.begin(), packet.end(), [](unsigned char b) { return b == 0; });
}

UdpPartyC::UdpPartyC(uint16_t port)
{
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = loopbackAddress(port);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    const int on = 1;
    setsockopt(fd_, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
}

UdpPartyC::~UdpPartyC() { close(fd_); }

void UdpPartyC::sendTo(uint16_t port, const std::vector<unsigned char>& bytes) const
{
    const sockaddr_in to = loopbackAddress(port);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

std::vector<unsigned char> UdpPartyC::receive(int limitMs, int* tos) const
{
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, limitMs) != 1) return {};
    std::vector<unsigned char> packet(2048);
    char control[64];
    iovec data{packet.data(), packet.size()};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(fd_, &message, 0);
    packet.resize(size > 0 ? size_t(size) : 0);
    for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item))
        if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_TOS && tos != nullptr) *tos = *CMSG_DATA(item);
    return packet;
}

uint16_t udpparty__freePort() { return testports__freePort(SOCK_DGRAM); }

std::vector<unsigned char> udpparty__relay(const UdpPartyC& from, uint16_t to, const UdpPartyC& at,
                                           const UdpPartyStreamF& stream, int* tos, unsigned* natOpenings)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(testwait__patienceMs);
    for (unsigned n = 0; Clock::now() < end; ++n) {
        from.sendTo(to, stream(n));
        const auto round = Clock::now() + std::chrono::milliseconds(150);
        for (;;) {
            const long left = long(std::chrono::duration_cast<std::chrono::milliseconds>(round - Clock::now()).count());
            if (left <= 0) break;
            std::vector<unsigned char> got = at.receive(int(left), tos);
            if (got.empty()) break;
            if (!udpparty__natOpening(got)) return got;
            if (natOpenings != nullptr) ++*natOpenings;
        }
    }
    return {};
}

std::vector<unsigned char> udpparty__voice(uint32_t ssrc, unsigned n, SrtpPeerC* protect)
{
    std::vector<unsigned char> packet =
        srtpPeerRtpPacket(ssrc, uint16_t(7 + n), 1120 + 160 * n, std::vector<unsigned char>(160, 0x5A));
    if (protect != nullptr) {
        EXPECT_EQ(protect->protect(packet), 0);
    }
    return packet;
}

void udpparty__expectFlow(const UdpPartyC& from, uint16_t to, const UdpPartyC& at, uint32_t ssrc, SrtpPeerC* protect,
                          SrtpPeerC* unprotect, int* tos)
{
    std::vector<std::vector<unsigned char>> sent;
    std::vector<unsigned char> got = udpparty__relay(from, to, at, [&](unsigned n) {
        sent.push_back(udpparty__voice(ssrc, n));
        return udpparty__voice(ssrc, n, protect);
    }, tos);
    ASSERT_FALSE(got.empty()) << "nothing arrived";
    if (unprotect != nullptr) {
        ASSERT_EQ(unprotect->unprotect(got), 0);
    }
    EXPECT_NE(std::find(sent.begin(), sent.end(), got), sent.end()) << "a packet arrived that was not sent";
}
