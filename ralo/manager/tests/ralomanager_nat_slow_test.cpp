// NAT opening packets over many heartbeats: a unit whose socket only
// receives goes on shooting every 19 heartbeats after its silent shots.

#include "support/raloproxy.h"

#include "RaloCtrlC.h"
#include "srtppeer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace ralomanager_nat_slow_test {

const std::uint32_t natSsrc = 0x4A3B2C1D;

// 64 zero bytes, or in mode 2 an RTP header of payload type 20.
bool isNatPacket(const std::vector<unsigned char>& bytes) {
    if (bytes.size() == 64) {
        for (unsigned char byte : bytes) {
            if (byte != 0) return false;
        }
        return true;
    }
    return bytes.size() == 12 && bytes[1] == 0x14 &&
           ((bytes[8] << 24) | (bytes[9] << 16) | (bytes[10] << 8) | bytes[11]) == static_cast<int>(natSsrc);
}

// Whether a NAT opening packet arrived among what is waiting now.
bool shotArrived(const PartyC& party) {
    bool shot = false;
    for (std::vector<unsigned char> got = party.receive(0); !got.empty(); got = party.receive(0)) {
        shot = shot || isNatPacket(got);
    }
    return shot;
}

TEST(NatShotTest, OnlyReceivingUnitShootsEveryNineteenHeartbeatsAfterItsSilentShots) {
    raloproxy__start();
    PartyC a;
    PartyC b;
    const std::uint16_t localA = raloproxy__freePort();
    const std::uint16_t localB = raloproxy__freePort();
    raloproxy__openBoth(500, 1, localA, a);
    raloproxy__openBoth(500, 2, localB, b);
    raloproxy__connect(true, true, 500, 2, 500, 1);
    // Both are silent for the first heartbeats; from the third on, a sends
    // into A every heartbeat and A's slot sends it out on B's socket to b,
    // while nothing goes out on A's socket. A's shots leave on B's socket
    // too and reach b, B's reach a.
    std::vector<unsigned> shotsOfA;
    std::vector<unsigned> shotsOfB;
    const unsigned silentUntil = 2;
    for (unsigned count = 1; count <= 44; ++count) {
        if (count > silentUntil) {
            a.sendTo(localA, srtpPeerRtpPacket(0x51, static_cast<std::uint16_t>(count), count * 160u,
                                               std::vector<unsigned char>(160, 0x5A)));
            // The packet is counted before the counter request that follows.
            usleep(50000);
        }
        ASSERT_EQ(RaloCtrlC::HeartBeat(0, count), 0);
        raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
        // The workers' counters reach the manager before the next heartbeat.
        usleep(200000);
        if (shotArrived(b)) shotsOfA.push_back(count);
        if (shotArrived(a)) shotsOfB.push_back(count);
    }
    std::vector<unsigned> silentShots;
    std::vector<unsigned> laterShots;
    for (unsigned count : shotsOfA) (count <= silentUntil + 3 ? silentShots : laterShots).push_back(count);
    ASSERT_FALSE(silentShots.empty());
    EXPECT_EQ(silentShots.front(), 2u);
    const unsigned last = silentShots.back();
    EXPECT_EQ(laterShots, (std::vector<unsigned>{last + 19, last + 38}));
    // B's socket sends: B shoots only while it was silent.
    ASSERT_FALSE(shotsOfB.empty());
    EXPECT_EQ(shotsOfB.front(), 2u);
    EXPECT_LE(shotsOfB.back(), silentUntil + 3);
    raloproxy__free(500, 1);
    raloproxy__free(500, 2);
}

}  // namespace
