// Packets that queue up on a socket before the worker reads them: all of
// them relayed, in order, and a busy socket does not keep the worker from
// the others.
#include "support/raloworkerharness.h"

#include "srtppeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace raloworker_burst_test {

const unsigned char kKey[30] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
// Several batches' worth; well inside a socket's default receive buffer.
const int kBurst = 64;

using Bytes = std::vector<unsigned char>;

Bytes rtp(uint32_t ssrc, int sequence)
{
    return srtpPeerRtpPacket(ssrc, static_cast<uint16_t>(sequence), 160u * static_cast<uint32_t>(sequence),
                             Bytes(160, static_cast<unsigned char>(sequence)));
}

uint16_t sequenceOf(const Bytes& packet)
{
    return packet.size() < 4 ? 0 : static_cast<uint16_t>((packet[2] << 8) | packet[3]);
}

struct BurstCase {
    const char* name;
    bool srtpIn;
    bool srtpOut;
};

class RaloWorkerBurst : public testing::TestWithParam<BurstCase> {};

TEST_P(RaloWorkerBurst, QueuedPacketsAreAllRelayedInOrder)
{
    const BurstCase& c = GetParam();
    WorkerHarnessC worker;
    RelayPathS path;
    SrtpPeerC farSender(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, kKey);
    SrtpPeerC farReceiver(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, kKey);
    for (int sequence = 1; sequence <= kBurst; ++sequence) {
        Bytes packet = rtp(0x42, sequence);
        if (c.srtpIn) {
            ASSERT_EQ(0, farSender.protect(packet));
        }
        path.sender.sendTo(path.recvSocket, packet);
    }
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(0, path);
    if (c.srtpIn) {
        record.recv.cipher = cipherOf(1, kKey);
    }
    if (c.srtpOut) {
        record.send.cipher = cipherOf(1, kKey);
    }
    worker.start(record);
    for (int sequence = 1; sequence <= kBurst; ++sequence) {
        Bytes packet = path.receiver.receive();
        ASSERT_FALSE(packet.empty()) << "lost from " << sequence;
        if (c.srtpOut) {
            ASSERT_EQ(0, farReceiver.unprotect(packet)) << sequence;
        }
        ASSERT_EQ(rtp(0x42, sequence), packet) << sequence;
    }
    EXPECT_FALSE(path.receiver.hasWaiting());
}

INSTANTIATE_TEST_SUITE_P(Cases, RaloWorkerBurst,
                         testing::Values(BurstCase{"Plain", false, false}, BurstCase{"SrtpIn", true, false},
                                         BurstCase{"SrtpOut", false, true}, BurstCase{"SrtpBoth", true, true}),
                         [](const testing::TestParamInfo<BurstCase>& info) { return info.param.name; });

TEST(RaloWorkerBurst, ABusySocketDoesNotHoldUpTheOthers)
{
    WorkerHarnessC worker;
    RelayPathS busy;
    RelayPathS quiet;
    for (int sequence = 1; sequence <= kBurst; ++sequence) {
        busy.sender.sendTo(busy.recvSocket, rtp(0xB0, sequence));
    }
    quiet.sender.sendTo(quiet.recvSocket, rtp(0xC0, 1));
    // Both slots relay to one receiver, which sees the order of the relay.
    RaloCtrlCmdThr1SocketRecvStartS busyStart = WorkerHarnessC::startRecord(0, busy);
    RaloCtrlCmdThr1SocketRecvStartS quietStart = WorkerHarnessC::startRecord(1, quiet);
    quietStart.send.address = busy.receiver.address();
    worker.sendTogether(&busyStart.head, &quietStart.head);
    EXPECT_EQ(RaloCtrlCmdThr2SocketRecvStart, worker.next().head.cmd);
    EXPECT_EQ(RaloCtrlCmdThr2SocketRecvStart, worker.next().head.cmd);
    std::vector<Bytes> arrived;
    for (int i = 0; i <= kBurst; ++i) {
        arrived.push_back(busy.receiver.receive());
        ASSERT_FALSE(arrived.back().empty()) << "lost after " << i;
    }
    const auto quietAt = std::find(arrived.begin(), arrived.end(), rtp(0xC0, 1));
    ASSERT_NE(arrived.end(), quietAt);
    EXPECT_LT(quietAt - arrived.begin(), kBurst) << "the quiet slot waited for the whole burst";
    arrived.erase(quietAt);
    for (int sequence = 1; sequence <= kBurst; ++sequence) {
        EXPECT_EQ(sequence, sequenceOf(arrived[static_cast<size_t>(sequence - 1)]));
    }
}

} // namespace
