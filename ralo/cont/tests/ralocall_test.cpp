// A call through the real ralo on brol's facade: two parties on loopback,
// plain RTP and SRTP against independent libsrtp2 ends, the system
// manager's DSCP on the proxy's packets, a proxy started by a test kept
// to one high CPU, and no stray answers.

#include "support/raloContTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloAsynchFacadeC.h"
#include "srtppeer.h"
#include "support/oselTestProgram.h"
#include "testwait.h"
#include "udpparty.h"

#include <sched.h>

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

    // Channels 1 and 2 allocated and opened towards their parties.
    void openBoth(uint16_t localA, const UdpPartyC& a, uint16_t localB, const UdpPartyC& b,
                  const std::string& cryptoA = "", const std::string& cryptoB = "")
    {
        ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 1));
        ASSERT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
        open(1, localA, a, cryptoA);
        open(2, localB, b, cryptoB);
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
        ASSERT_NO_FATAL_FAILURE(openBoth(localA, a, localB, b, c.cryptoA, c.cryptoB));
        ASSERT_TRUE(RaloAsynchFacadeC::sendConnectTwoWay(1, 2, 1, 1));

        SrtpPeerC protectA(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, zeros);
        SrtpPeerC unprotectB(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, ones);
        SrtpPeerC protectB(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, ones);
        SrtpPeerC unprotectA(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, zeros);
        udpparty__expectFlow(a, localA, b, 0x1234, srtp ? &protectA : nullptr, srtp ? &unprotectB : nullptr);
        udpparty__expectFlow(b, localB, a, 0x4321, srtp ? &protectB : nullptr, srtp ? &unprotectA : nullptr);
        if (HasFatalFailure()) return;

        ASSERT_TRUE(RaloAsynchFacadeC::sendDisconnectTwoWay(1, 2, 1, 1));
        // ralo answers once its manager has the disconnect; the worker takes
        // it at its next pass, and a packet the flow above sent may still be
        // on its way: the stream comes to a stop.
        unsigned n = 1000;
        EXPECT_TRUE(ralotest__eventually([&] {
            a.sendTo(localA, udpparty__voice(0x1234, n++, srtp ? &protectA : nullptr));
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
        const uint32_t ralo = testpeers__hunt(systemManager, "raloContProc", testwait__patienceMs);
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
    ASSERT_NO_FATAL_FAILURE(openBoth(localA, a, localB, b));
    ASSERT_TRUE(RaloAsynchFacadeC::sendConnectOneWay(1, 2, 1, 1));
    int tos = -1;
    udpparty__expectFlow(a, localA, b, 1, nullptr, nullptr, &tos);
    EXPECT_EQ(tos, 0xB8);

    EXPECT_EQ(OsLibDeviceSynchFacadeC::receiveSigTmo(1500, 0xE214), nullptr);
    if (systemManager != nullptr) ruvo__close(systemManager);
}

// A test kept to one CPU other than CPU 0 (where the machine has one), as
// a CPU slot or a taskset may keep it, and the proxy it starts.
class ConfinedRaloCallTest : public RaloCallTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sched_getaffinity(0, sizeof own_, &own_), 0);
        int last = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &own_)) last = cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(last, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        RaloCallTest::SetUp();
    }

    void TearDown() override
    {
        RaloCallTest::TearDown();
        sched_setaffinity(0, sizeof own_, &own_);
    }

private:
    cpu_set_t own_;
};

TEST_F(ConfinedRaloCallTest, TheProxyOfATestOnOneHighCpuRelays)
{
    UdpPartyC a;
    UdpPartyC b;
    const uint16_t localA = udpparty__freePort();
    const uint16_t localB = udpparty__freePort();
    ASSERT_NO_FATAL_FAILURE(openBoth(localA, a, localB, b));
    ASSERT_TRUE(RaloAsynchFacadeC::sendConnectOneWay(1, 2, 1, 1));
    udpparty__expectFlow(a, localA, b, 1, nullptr, nullptr);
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
