// A call through the real ralo on brol's facade: two parties on loopback,
// plain RTP and SRTP against independent libsrtp2 ends, the system
// manager's DSCP on the proxy's packets, and no stray answers.

#include "support/raloContTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloAsynchFacadeC.h"
#include "srtppeer.h"
#include "support/oselTestProgram.h"
#include "udpparty.h"

namespace ralocall_test {

const uint32_t loopback = 0x7F000001;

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

    void open(uint32_t channel, uint16_t local, const UdpPartyC& party, const std::string& crypto)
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
};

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
        UdpPartyC a;
        UdpPartyC b;
        const uint16_t localA = udpparty__freePort();
        const uint16_t localB = udpparty__freePort();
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
        std::vector<unsigned char> got = udpparty__relay(a, localA, b, out);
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
        got = udpparty__relay(b, localB, a, out);
        ASSERT_FALSE(got.empty());
        if (srtp) {
            ASSERT_EQ(unprotectA.unprotect(got), 0);
        }
        EXPECT_EQ(got, back);

        ASSERT_TRUE(RaloAsynchFacadeC::sendDisconnectTwoWay(1, 2, 1, 1));
        // ralo answers once its manager has the disconnect; the worker takes
        // it at its next pass, and a copy the relay above sent again may
        // still be on its way: the flow comes to a stop.
        EXPECT_TRUE(ralotest__eventually([&] {
            a.sendTo(localA, out);
            return b.receive(300).empty();
        }));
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

    UdpPartyC a;
    UdpPartyC b;
    const uint16_t localA = udpparty__freePort();
    const uint16_t localB = udpparty__freePort();
    ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 1));
    ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    open(1, localA, a, "");
    open(2, localB, b, "");
    ASSERT_TRUE(RaloAsynchFacadeC::sendConnectOneWay(1, 2, 1, 1));
    int tos = -1;
    ASSERT_FALSE(udpparty__relay(a, localA, b, srtpPeerRtpPacket(1, 1, 160, {1, 2, 3}), &tos).empty());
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
    ASSERT_TRUE(restarted.awaitServing());
    EXPECT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    unsigned short channels = 9;
    EXPECT_TRUE(RaloAsynchFacadeC::sendGetNoOfActiveChannels(&channels));
    EXPECT_EQ(channels, 0);
}

}  // namespace
