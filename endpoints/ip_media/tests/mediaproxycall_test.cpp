// Two media-proxy endpoints joined in the real ralo the way the media-proxy
// path joins them: plain RTP and SRTP between two UDP parties, each SRTP
// end an independent libsrtp2 peer with a key of its own per direction; the
// endpoints' destruction closes and frees their proxy endpoints.

#include "support/mediaProxyFixture.h"

#include "CrConChannelEndC.h"
#include "RaloAsynchFacadeC.h"
#include "srtppeer.h"
#include "support/oselTestProgram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const uint32_t loopback = 0x7F000001;

// A UDP socket on loopback; port 0 takes any free one.
class UdpC {
public:
    explicit UdpC(uint16_t port = 0)
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(loopback);
        address.sin_port = htons(port);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~UdpC() { close(fd_); }
    bool bound() const { return bound_; }
    uint16_t port() const { return port_; }
    void sendTo(uint16_t port, const std::vector<unsigned char>& bytes) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(loopback);
        to.sin_port = htons(port);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    std::vector<unsigned char> receive(int limitMs) const
    {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, limitMs) != 1) return {};
        std::vector<unsigned char> packet(2048);
        const ssize_t size = recv(fd_, packet.data(), packet.size(), 0);
        packet.resize(size > 0 ? size_t(size) : 0);
        return packet;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
    uint16_t port_ = 0;
};

uint16_t freePort() { return UdpC().port(); }

// Sends until one packet arrives: a new relay may not watch its socket yet.
std::vector<unsigned char> relay(const UdpC& from, uint16_t to, const UdpC& at, const std::vector<unsigned char>& packet)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        from.sendTo(to, packet);
        std::vector<unsigned char> got = at.receive(150);
        if (!got.empty()) return got;
    }
    return {};
}

struct KeyS {
    unsigned char bytes[30];
    explicit KeyS(unsigned char seed)
    {
        for (unsigned i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed + 7 * i);
    }
    std::string text() const { return srtpPeerCryptoText(bytes); }
};

// One direction from a UDP party through both endpoints to the other.
void expectFlow(const UdpC& from, uint16_t proxyPort, const UdpC& to, SrtpPeerC* protect, SrtpPeerC* unprotect,
                uint32_t ssrc)
{
    const std::vector<unsigned char> voice = srtpPeerRtpPacket(ssrc, 7, 1120, std::vector<unsigned char>(160, 0x5A));
    std::vector<unsigned char> out = voice;
    if (protect != nullptr) {
        ASSERT_EQ(protect->protect(out), 0);
    }
    std::vector<unsigned char> got = relay(from, proxyPort, to, out);
    ASSERT_FALSE(got.empty());
    if (unprotect != nullptr) {
        ASSERT_EQ(unprotect->unprotect(got), 0);
    }
    EXPECT_EQ(got, voice);
}

class MediaProxyCall : public MediaProxyTest {
protected:
    // The path's steps: each side of each endpoint connected, then both
    // joined at the proxy.
    static void connectBoth(CrAceIPMediaProxyC& a, CrAceIPMediaProxyC& b)
    {
        for (CrAceIPMediaProxyC* ace : {&a, &b}) {
            CrConErrorC result;
            bool granted = false;
            ASSERT_TRUE(ace->setWriteAccess(result, 0x2300, nullptr, granted));
            ASSERT_TRUE(ace->setReadAccess(result, 0x2300, nullptr, granted));
            ASSERT_TRUE(ace->connectTxTs(result, CrConChannelEndC(0u)));
            ASSERT_TRUE(ace->connectRxTs(result, CrConChannelEndC(0u)));
        }
        ASSERT_TRUE(RaloAsynchFacadeC::sendConnectTwoWay(1, a.getBChannel(), 1, b.getBChannel()));
    }
};

TEST_F(MediaProxyCall, PlainAndSrtpFlowAndDestructionFreesTheProxyEndpoints)
{
    const KeyS fromA(1), toB(50), fromB(100), toA(150);
    struct {
        const char* name;
        bool srtp;
    } const cases[] = {{"plain", false}, {"srtp", true}};
    unsigned channel = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UdpC partyA, partyB;
        const uint16_t proxyA = freePort(), proxyB = freePort();
        auto a = endpoint(++channel);
        auto b = endpoint(++channel);
        CrConErrorC result;
        // Each endpoint decrypts what its party sends and encrypts what it gets.
        ASSERT_TRUE(a->configureIP(result, proxytest__info(proxyA, partyA.port(), ArMedDirectionSendReceive,
                                                           c.srtp ? toA.text() : "", c.srtp ? fromA.text() : "")));
        ASSERT_TRUE(b->configureIP(result, proxytest__info(proxyB, partyB.port(), ArMedDirectionSendReceive,
                                                           c.srtp ? toB.text() : "", c.srtp ? fromB.text() : "")));
        connectBoth(*a, *b);
        if (HasFatalFailure()) return;

        SrtpPeerC protectA(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, fromA.bytes);
        SrtpPeerC unprotectB(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, toB.bytes);
        SrtpPeerC protectB(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, fromB.bytes);
        SrtpPeerC unprotectA(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, toA.bytes);
        expectFlow(partyA, proxyA, partyB, c.srtp ? &protectA : nullptr, c.srtp ? &unprotectB : nullptr, 0x1234);
        expectFlow(partyB, proxyB, partyA, c.srtp ? &protectB : nullptr, c.srtp ? &unprotectA : nullptr, 0x4321);

        ASSERT_TRUE(RaloAsynchFacadeC::sendDisconnectTwoWay(1, a->getBChannel(), 1, b->getBChannel()));
        raloLines();
        a.reset();
        b.reset();
        // Closed and freed: ralo gives the ports up.
        std::vector<std::string> lines;
        EXPECT_TRUE(oseltest__eventually([&] {
            for (const std::string& line : raloLines())
                if (line.rfind("RALO recv sig: ", 0) == 0) lines.push_back(line.substr(15));
            return lines.size() >= 6;
        }));
        EXPECT_EQ(lines, (std::vector<std::string>{"RaloCloseIpRx", "RaloCloseIpTx", "RaloFreeEndPoint",
                                                   "RaloCloseIpRx", "RaloCloseIpTx", "RaloFreeEndPoint"}));
        EXPECT_TRUE(oseltest__eventually([&] { return UdpC(proxyA).bound() && UdpC(proxyB).bound(); }));
    }
    EXPECT_EQ(ramlogCount(fromA.text().substr(40)), 0) << "no key in ralo's log";
}

}  // namespace
