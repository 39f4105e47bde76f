// Two media-proxy endpoints joined in the real ralo the way the media-proxy
// path joins them: plain RTP and SRTP between two UDP parties, each SRTP
// end an independent libsrtp2 peer with a key of its own per direction; the
// endpoints' destruction closes and frees their proxy endpoints.

#include "support/mediaProxyFixture.h"

#include "CrConChannelEndC.h"
#include "RaloAsynchFacadeC.h"
#include "srtppeer.h"
#include "support/oselTestProgram.h"
#include "udpparty.h"

namespace mediaproxycall_test {

struct KeyS {
    unsigned char bytes[30];
    explicit KeyS(unsigned char seed)
    {
        for (unsigned i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed + 7 * i);
    }
    std::string text() const { return srtpPeerCryptoText(bytes); }
};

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
        UdpPartyC partyA, partyB;
        const uint16_t proxyA = udpparty__freePort(), proxyB = udpparty__freePort();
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
        udpparty__expectFlow(partyA, proxyA, partyB, 0x1234, c.srtp ? &protectA : nullptr, c.srtp ? &unprotectB : nullptr);
        udpparty__expectFlow(partyB, proxyB, partyA, 0x4321, c.srtp ? &protectB : nullptr, c.srtp ? &unprotectA : nullptr);
        if (HasFatalFailure()) return;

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
        EXPECT_TRUE(oseltest__eventually([&] { return UdpPartyC(proxyA).bound() && UdpPartyC(proxyB).bound(); }));
    }
    EXPECT_EQ(ramlogCount(fromA.text().substr(40)), 0) << "no key in ralo's log";
}

}  // namespace
