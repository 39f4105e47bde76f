// NAT opening packets over many heartbeats: a unit whose socket only
// receives goes on shooting every 19 heartbeats after its silent shots.

#include "support/raloproxy.h"

#include "RaloCtrlC.h"
#include "srtppeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ralomanager_nat_slow_test {

const std::uint32_t natSsrc = 0x4A3B2C1D;
const std::uint32_t relayedSsrc = 0x51;

std::uint32_t bigEndian(const std::vector<unsigned char>& bytes, unsigned at) {
    return static_cast<std::uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
}

// Reads what the party got until the relayed packet of the sequence has
// come (0: only what waits now, or comes within waitMs), keeping the
// heartbeat that each NAT opening packet carries; false when the relayed
// packet did not come.
bool collect(const PartyC& party, std::vector<unsigned>& shots, std::uint16_t relayed = 0, int waitMs = 0) {
    for (;;) {
        const std::vector<unsigned char> got = party.receive(relayed != 0 ? testwait__patienceMs : waitMs);
        if (got.empty()) return relayed == 0;
        if (got.size() == 12 && got[1] == 0x14 && bigEndian(got, 8) == natSsrc) {
            shots.push_back(static_cast<unsigned>(got[2] << 8 | got[3]));
        } else if (relayed != 0 && got.size() > 12 && bigEndian(got, 8) == relayedSsrc &&
                   (got[2] << 8 | got[3]) == relayed) {
            return true;
        }
    }
}

int startsTaken() {
    return ralotest__countTraces("SocketRecvStart index=") + ralotest__countTraces("SocketRecvReStart index=");
}

TEST(NatShotTest, OnlyReceivingUnitShootsEveryNineteenHeartbeatsAfterItsSilentShots) {
    raloproxy__start();
    RaloCallS call(500);
    call.connectBoth();
    // In a loop pass the manager takes a command of its own socket first,
    // then one record of each worker's socket. So once the workers have
    // answered every start and the manager has taken the answers, an echo
    // after A's worker caught up with a heartbeat has the counters of that
    // heartbeat taken before the next heartbeat.
    raloproxy__workerCaughtUp(500, 1);
    raloproxy__workerCaughtUp(500, 2);
    EXPECT_EQ(raloproxy__waitTraces("ret  SocketRecvStart", startsTaken()), startsTaken());
    // Both are silent for the first heartbeats; from the third on, a sends
    // into A every heartbeat and A's slot sends it out on B's socket to b,
    // while nothing goes out on A's socket. A's shots leave on B's socket
    // too and reach b, B's reach a.
    std::vector<unsigned> shotsOfA;
    std::vector<unsigned> shotsOfB;
    const unsigned silentUntil = 2;
    for (unsigned count = 1; count <= 44; ++count) {
        if (count > silentUntil) {
            const auto sequence = static_cast<std::uint16_t>(count);
            call.a.sendTo(call.localA, srtpPeerRtpPacket(relayedSsrc, sequence, count * 160u, std::vector<unsigned char>(160, 0x5A)));
            // Relayed, so counted before the counter request that follows.
            ASSERT_TRUE(collect(call.b, shotsOfA, sequence)) << count;
        }
        ASSERT_EQ(RaloCtrlC::HeartBeat(0, count), 0);
        raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
        raloproxy__workerCaughtUp(500, 1);
        ASSERT_TRUE(raloproxy__echoed()) << count;
        collect(call.a, shotsOfB);
    }
    // Once B's worker caught up too, every shot is sent; one that must not
    // come is given a moment to arrive all the same.
    raloproxy__workerCaughtUp(500, 2);
    collect(call.b, shotsOfA, 0, 200);
    collect(call.a, shotsOfB, 0, 200);
    // A shoots at the second and the third heartbeat (the packet sent before
    // the third is reported only with it), then every 19 heartbeats;
    // B's socket sends, so B shoots only while it was silent.
    EXPECT_EQ(shotsOfA, (std::vector<unsigned>{silentUntil, silentUntil + 1, silentUntil + 20, silentUntil + 39}));
    EXPECT_EQ(shotsOfB, (std::vector<unsigned>{silentUntil, silentUntil + 1}));
    call.freeBoth();
}

}  // namespace
