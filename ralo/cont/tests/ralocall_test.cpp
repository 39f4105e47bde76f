// A call through the real ralo on brol's facade: two parties on loopback,
// plain RTP and SRTP against independent libsrtp2 ends, the system
// manager's DSCP on the proxy's packets, and no stray answers.

#include "support/raloContTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloAsynchFacadeC.h"
#include "srtppeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const uint32_t loopback = 0x7F000001;

// A UDP party on loopback that also reads the TOS byte of what it gets.
class PartyC {
public:
    PartyC()
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(loopback);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        const int on = 1;
        setsockopt(fd_, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
    }
    ~PartyC() { close(fd_); }
    uint16_t port() const { return port_; }
    void sendTo(uint16_t port, const std::vector<unsigned char>& bytes) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(loopback);
        to.sin_port = htons(port);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // The next datagram within limitMs (empty when none) and its TOS byte.
    std::vector<unsigned char> receive(int limitMs, int* tos = nullptr) const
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
            if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_TOS && tos != nullptr)
                *tos = *CMSG_DATA(item);
        return packet;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

uint16_t freePort()
{
    PartyC probe;
    return probe.port();
}

std::string cryptoText(char base64)
{
    return "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + std::string(40, base64);
}

class RaloCallTest : public RaloContTest {
protected:
    void SetUp() override
    {
        RaloContTest::SetUp();
        startAll(nullptr);
        oseltest__becomeLayerMain("crSwiContProc");
    }

    void open(uint32_t channel, uint16_t local, const PartyC& party, const std::string& crypto)
    {
        for (RaloMinorEnu minor : {RaloOpenIpRx, RaloOpenIpTx})
            ASSERT_TRUE(RaloAsynchFacadeC::sendIpOpenOneWay(minor, 1, channel, loopback, party.port(), loopback, local,
                                                            crypto.c_str()));
    }

    void close(uint32_t channel)
    {
        for (RaloMinorEnu minor : {RaloCloseIpRx, RaloCloseIpTx})
            EXPECT_TRUE(RaloAsynchFacadeC::sendIpCloseOneWay(minor, 1, channel));
    }

    // Sends until one packet arrives (a new relay slot may not watch its
    // socket yet); the packet that arrived, empty when none did.
    static std::vector<unsigned char> relay(const PartyC& from, uint16_t to, const PartyC& at,
                                            const std::vector<unsigned char>& packet, int* tos = nullptr)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            from.sendTo(to, packet);
            std::vector<unsigned char> got = at.receive(150, tos);
            if (!got.empty()) return got;
        }
        return {};
    }
};

}  // namespace

TEST_F(RaloCallTest, PlainAndSrtpFlowThenStop)
{
    unsigned char zeros[30] = {};
    unsigned char ones[30];
    memset(ones, 0xFF, sizeof ones);
    struct {
        const char* name;
        std::string cryptoA;
        std::string cryptoB;
    } const cases[] = {{"plain", "", ""}, {"srtp", cryptoText('A'), cryptoText('/')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool srtp = !c.cryptoA.empty();
        PartyC a;
        PartyC b;
        const uint16_t localA = freePort();
        const uint16_t localB = freePort();
        ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 1));
        ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
        open(1, localA, a, c.cryptoA);
        open(2, localB, b, c.cryptoB);
        ASSERT_TRUE(RaloAsynchFacadeC::sendConnectTwoWay(1, 2, 1, 1));

        SrtpPeerC protectA(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, zeros);
        SrtpPeerC unprotectB(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, ones);
        SrtpPeerC protectB(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, ones);
        SrtpPeerC unprotectA(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, zeros);
        const std::vector<unsigned char> voice = srtpPeerRtpPacket(0x1234, 7, 1120, std::vector<unsigned char>(160, 0x5A));
        std::vector<unsigned char> out = voice;
        if (srtp) {
            ASSERT_EQ(protectA.protect(out), 0);
        }
        std::vector<unsigned char> got = relay(a, localA, b, out);
        ASSERT_FALSE(got.empty());
        if (srtp) {
            ASSERT_EQ(unprotectB.unprotect(got), 0);
        }
        EXPECT_EQ(got, voice);

        std::vector<unsigned char> back = srtpPeerRtpPacket(0x4321, 9, 1440, std::vector<unsigned char>(160, 0x33));
        out = back;
        if (srtp) {
            ASSERT_EQ(protectB.protect(out), 0);
        }
        got = relay(b, localB, a, out);
        ASSERT_FALSE(got.empty());
        if (srtp) {
            ASSERT_EQ(unprotectA.unprotect(got), 0);
        }
        EXPECT_EQ(got, back);

        ASSERT_TRUE(RaloAsynchFacadeC::sendDisconnectTwoWay(1, 2, 1, 1));
        a.sendTo(localA, out);
        EXPECT_TRUE(b.receive(300).empty());
        close(1);
        close(2);
        EXPECT_TRUE(RaloAsynchFacadeC::sendFreeEndPoint(1, 1));
        EXPECT_TRUE(RaloAsynchFacadeC::sendFreeEndPoint(1, 2));
    }
    // The log names the secure strings' lengths, never their text.
    EXPECT_EQ(count(std::string(40, '/')), 0);
    EXPECT_TRUE(logged("[RALO] secure string received (80 characters)\n"));
}

TEST_F(RaloCallTest, DscpGivesTheTosOfEndpointsMadeAfterwardsAndResultsWithoutRequesterAreNotAnswered)
{
    // The system manager's QoS update, DSCP 46 (expedited forwarding).
    RuvoLibEndpoint* systemManager = nullptr;
    std::thread([&] {
        systemManager = testpeers__open("qosSender");
        const uint32_t ralo = testpeers__hunt(systemManager, "raloContProc", 3000);
        RaloBytes payload(11);
        payload[10] = 46;
        testpeers__send(systemManager, ralo, 0x2605, 15, payload);
    }).join();
    ASSERT_TRUE(logged("RaloContC::handleUpdateQoSSettings() myDscpValue 0xB8\n"));
    // Its result and the heartbeats' come back without requester.
    ASSERT_TRUE(logged("[RALO] HeartBeat  2\n"));

    PartyC a;
    PartyC b;
    const uint16_t localA = freePort();
    const uint16_t localB = freePort();
    ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 1));
    ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    open(1, localA, a, "");
    open(2, localB, b, "");
    ASSERT_TRUE(RaloAsynchFacadeC::sendConnectOneWay(1, 2, 1, 1));
    int tos = -1;
    ASSERT_FALSE(relay(a, localA, b, srtpPeerRtpPacket(1, 1, 160, {1, 2, 3}), &tos).empty());
    EXPECT_EQ(tos, 0xB8);

    EXPECT_EQ(OsLibDeviceSynchFacadeC::receiveSigTmo(1500, 0xE214), nullptr);
    if (systemManager != nullptr) ruvo__close(systemManager);
}

TEST_F(RaloCallTest, StoppedProxyGivesFalseAfterTheLimitAndARestartedOneIsFound)
{
    ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 1));
    ralo_.kill();
    EXPECT_FALSE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));

    RaloProgramC restarted;
    ASSERT_TRUE(restarted.start());
    EXPECT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    unsigned short channels = 9;
    EXPECT_TRUE(RaloAsynchFacadeC::sendGetNoOfActiveChannels(&channels));
    EXPECT_EQ(channels, 0);
}
