// Two parties talk through the whole proxy, commanded as brol commands it.

#include "support/raloproxy.h"
#include "srtppeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace ralomanager_test {

class TwoPartiesTest : public ::testing::Test {
protected:
    void SetUp() override { raloproxy__start(); }
};

TEST_F(TwoPartiesTest, TwoWayConnectionRelaysBothWays) {
    RaloCallS call(100);
    call.connectBoth();
    EXPECT_TRUE(raloproxy__relays(call.a, call.localA, call.b, 1));
    EXPECT_TRUE(raloproxy__relays(call.b, call.localB, call.a, 2));
    raloproxy__connect(false, true, call.portRef, 2, call.portRef, 1);
    call.a.sendTo(call.localA, srtpPeerRtpPacket(1, 3, 3, {1, 2, 3}));
    EXPECT_TRUE(call.b.receive(300).empty());
    call.freeBoth();
}

TEST_F(TwoPartiesTest, OneWayConnectionRelaysFromSourceOnlyUntilDisconnected) {
    RaloCallS call(101);
    call.openBoth();
    // Source endpoint 1 sends into destination endpoint 2.
    raloproxy__connect(true, false, call.portRef, 2, call.portRef, 1);
    EXPECT_TRUE(raloproxy__relays(call.a, call.localA, call.b, 1));
    call.b.sendTo(call.localB, srtpPeerRtpPacket(1, 2, 2, {1, 2, 3}));
    EXPECT_TRUE(call.a.receive(300).empty());
    raloproxy__connect(false, false, call.portRef, 2, call.portRef, 1);
    call.a.sendTo(call.localA, srtpPeerRtpPacket(1, 4, 4, {1, 2, 3}));
    EXPECT_TRUE(call.b.receive(300).empty());
    call.freeBoth();
    raloproxy__free(call.portRef, 1, 0);
}

TEST_F(TwoPartiesTest, TwoWayDisconnectAfterOneWayConnectClearsBoth) {
    RaloCallS call(103);
    call.openBoth();
    raloproxy__connect(true, false, call.portRef, 2, call.portRef, 1);
    ASSERT_TRUE(raloproxy__relays(call.a, call.localA, call.b, 1));
    ralotest__clearTraces();
    raloproxy__connect(false, true, call.portRef, 2, call.portRef, 1);
    // The destination had no target and the source no sender: both are said.
    EXPECT_EQ(raloproxy__waitTraces("check parameter: (this->connectObjIdTarget != endPointObjIdTarget)", 1), 1);
    EXPECT_EQ(ralotest__countTraces("check parameter: (endPointObjIdTarget->connectObjIdSource != this)"), 1);
    call.a.sendTo(call.localA, srtpPeerRtpPacket(1, 2, 2, {1, 2, 3}));
    EXPECT_TRUE(call.b.receive(300).empty());
    // Nothing of the old connection is left to complain about.
    ralotest__clearTraces();
    raloproxy__connect(true, true, call.portRef, 1, call.portRef, 2);
    EXPECT_TRUE(raloproxy__relays(call.b, call.localB, call.a, 3));
    EXPECT_TRUE(raloproxy__relays(call.a, call.localA, call.b, 4));
    EXPECT_EQ(ralotest__countTraces("check parameter:") + ralotest__countTraces("check enviroment:"), 0);
    call.freeBoth();
}

TEST_F(TwoPartiesTest, SrtpOnBothSidesAgainstIndependentPeers) {
    unsigned char keyA[30];
    unsigned char keyB[30];
    for (int i = 0; i < 30; ++i) {
        keyA[i] = static_cast<unsigned char>(i + 1);
        keyB[i] = static_cast<unsigned char>(200 - i);
    }
    RaloCallS call(102);
    call.openBoth(srtpPeerCryptoText(keyA), srtpPeerCryptoText(keyB));
    raloproxy__connect(true, true, call.portRef, 2, call.portRef, 1);
    SrtpPeerC protectA(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, keyA);
    SrtpPeerC unprotectB(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, keyB);
    SrtpPeerC protectB(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, keyB);
    SrtpPeerC unprotectA(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, keyA);
    struct DirectionS {
        SrtpPeerC& protect;
        const PartyC& from;
        std::uint16_t to;
        SrtpPeerC& unprotect;
        const PartyC& at;
        std::uint32_t ssrc;
    };
    for (const DirectionS& direction : {DirectionS{protectA, call.a, call.localA, unprotectB, call.b, 0xA1},
                                        DirectionS{protectB, call.b, call.localB, unprotectA, call.a, 0xB2}}) {
        bool arrived = false;
        // A new packet each try, as a stream keeps sending, for as long as a
        // loaded machine may hold the new relay back; so what arrives may be
        // any of the packets sent so far.
        std::vector<std::vector<unsigned char>> sent;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testwait__patienceMs);
        for (std::uint16_t sequence = 1; std::chrono::steady_clock::now() < end && !arrived; ++sequence) {
            sent.push_back(
                srtpPeerRtpPacket(direction.ssrc, sequence, sequence * 160u, std::vector<unsigned char>(160, 0x33)));
            std::vector<unsigned char> packet = sent.back();
            ASSERT_EQ(direction.protect.protect(packet), 0);
            direction.from.sendTo(direction.to, packet);
            std::vector<unsigned char> got = direction.at.receive(250);
            if (got.empty()) continue;
            EXPECT_EQ(std::find(sent.begin(), sent.end(), got), sent.end());
            ASSERT_EQ(direction.unprotect.unprotect(got), 0);
            EXPECT_NE(std::find(sent.begin(), sent.end(), got), sent.end());
            arrived = true;
        }
        EXPECT_TRUE(arrived);
    }
    call.freeBoth();
}

}  // namespace
