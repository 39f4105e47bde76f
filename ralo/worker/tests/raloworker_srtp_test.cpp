#include "support/raloworkerharness.h"

#include "srtppeer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

// Every srtp_protect of this program passes here (linked with
// --wrap=srtp_protect): a call that begins while another runs is counted.
namespace {
std::atomic<int> protectsRunning{0};
std::atomic<int> protectsOverlapping{0};
std::atomic<int> protectsDone{0};
} // namespace

extern "C" srtp_err_status_t __real_srtp_protect(srtp_t ctx, void* rtp_hdr, int* len_ptr);

extern "C" srtp_err_status_t __wrap_srtp_protect(srtp_t ctx, void* rtp_hdr, int* len_ptr)
{
    if (protectsRunning.fetch_add(1) != 0) {
        protectsOverlapping.fetch_add(1);
    }
    // Long enough for a second worker to run into this one.
    usleep(200);
    const srtp_err_status_t result = __real_srtp_protect(ctx, rtp_hdr, len_ptr);
    protectsRunning.fetch_sub(1);
    protectsDone.fetch_add(1);
    return result;
}

namespace {

struct KeyS {
    unsigned char bytes[30];
    explicit KeyS(unsigned char seed)
    {
        for (int i = 0; i < 30; ++i) {
            bytes[i] = static_cast<unsigned char>(seed * 3 + i);
        }
    }
};

std::vector<unsigned char> rtp(uint32_t ssrc, uint16_t sequence, size_t payload = 160)
{
    return srtpPeerRtpPacket(ssrc, sequence, sequence * 160u, std::vector<unsigned char>(payload, 0x5A));
}

} // namespace

struct SuiteCase {
    const char* name;
    unsigned suite;
    SrtpPeerSuite peerSuite;
    size_t tag;
};

class RaloWorkerSrtp : public testing::TestWithParam<SuiteCase> {};

// RTP in, SRTP out on one slot; SRTP in, RTP out on another; the far ends
// are libsrtp2 sessions of the test.
TEST_P(RaloWorkerSrtp, RtpToSrtpAndBack)
{
    const SuiteCase& c = GetParam();
    const KeyS key(7);
    WorkerHarnessC worker;
    RelayPathS toSrtp;
    RelayPathS fromSrtp;
    RaloCtrlCmdThr1SocketRecvStartS out = WorkerHarnessC::startRecord(0, toSrtp);
    out.send.cipher = cipherOf(c.suite, key.bytes);
    worker.start(out);
    RaloCtrlCmdThr1SocketRecvStartS in = WorkerHarnessC::startRecord(1, fromSrtp);
    in.recv.cipher = cipherOf(c.suite, key.bytes);
    worker.start(in);

    SrtpPeerC farReceiver(SrtpPeerC::Unprotect, c.peerSuite, key.bytes);
    SrtpPeerC farSender(SrtpPeerC::Protect, c.peerSuite, key.bytes);
    for (uint16_t sequence = 1; sequence <= 20; ++sequence) {
        const std::vector<unsigned char> plain = rtp(0xC0DE, sequence);
        toSrtp.sender.sendTo(toSrtp.recvSocket, plain);
        std::vector<unsigned char> secured = toSrtp.receiver.receive();
        ASSERT_EQ(plain.size() + c.tag, secured.size());
        ASSERT_EQ(srtp_err_status_ok, farReceiver.unprotect(secured));
        EXPECT_EQ(plain, secured);

        std::vector<unsigned char> packet = plain;
        ASSERT_EQ(srtp_err_status_ok, farSender.protect(packet));
        fromSrtp.sender.sendTo(fromSrtp.recvSocket, packet);
        EXPECT_EQ(plain, fromSrtp.receiver.receive());
    }
}

INSTANTIATE_TEST_SUITE_P(Suites, RaloWorkerSrtp,
                         testing::Values(SuiteCase{"Sha1_80", 1, SrtpPeerSuite::Sha1_80, 10},
                                         SuiteCase{"Sha1_32", 2, SrtpPeerSuite::Sha1_32, 4}),
                         [](const testing::TestParamInfo<SuiteCase>& info) { return info.param.name; });

TEST(RaloWorkerSrtpSides, RestartWithSuite0ReturnsTheReceiveSideToPlain)
{
    const KeyS key(2);
    WorkerHarnessC worker;
    RelayPathS path;
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(0, path);
    record.recv.cipher = cipherOf(1, key.bytes);
    worker.start(record);
    SrtpPeerC farSender(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, key.bytes);
    std::vector<unsigned char> packet = rtp(1, 1);
    ASSERT_EQ(srtp_err_status_ok, farSender.protect(packet));
    path.sender.sendTo(path.recvSocket, packet);
    EXPECT_EQ(rtp(1, 1), path.receiver.receive());

    RaloCtrlCmdThr1SocketRecvStartS restart =
        WorkerHarnessC::startRecord(0, path, RaloCtrlCmdThr1SocketRecvReStart);
    worker.start(restart);
    path.sender.sendTo(path.recvSocket, rtp(1, 2));
    EXPECT_EQ(rtp(1, 2), path.receiver.receive());
}

// The sides' ciphers and short packets: what arrives of a short packet and
// then a full one sent through the slot.
struct SideCase {
    const char* name;
    unsigned suite;
    unsigned keyLength;
    unsigned textLength;
    bool receiveSide;
    bool shortRelayed;
    bool fullRelayed;
    const char* errorTrace;
};

class RaloWorkerSrtpSide : public testing::TestWithParam<SideCase> {};

TEST_P(RaloWorkerSrtpSide, ShortAndFullPacket)
{
    const SideCase& c = GetParam();
    const KeyS key(4);
    WorkerHarnessC worker;
    RelayPathS path;
    RelayPathS marker;
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(0, path);
    RaloCtrlIpOpenOneWayDataCipher cipher = cipherOf(c.suite, key.bytes);
    cipher.MasterKeyLength = static_cast<uint16_t>(c.keyLength);
    cipher.SecureStringLen = c.textLength;
    (c.receiveSide ? record.recv.cipher : record.send.cipher) = cipher;
    ralotest__clearTraces();
    worker.start(record);
    worker.start(WorkerHarnessC::startRecord(1, marker));

    SrtpPeerC farSender(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, key.bytes);
    const std::vector<unsigned char> shortPacket(11, 0x80);
    path.sender.sendTo(path.recvSocket, shortPacket);
    std::vector<unsigned char> full = rtp(9, 1);
    if (c.receiveSide && c.suite != 0) {
        ASSERT_EQ(srtp_err_status_ok, farSender.protect(full));
    }
    path.sender.sendTo(path.recvSocket, full);
    {
        const std::vector<unsigned char> bytes(20, 0x55);
        marker.sender.sendTo(marker.recvSocket, bytes);
        EXPECT_EQ(bytes, marker.receiver.receive());
    }
    if (c.shortRelayed) {
        EXPECT_EQ(shortPacket, path.receiver.receive());
    }
    if (c.fullRelayed) {
        EXPECT_FALSE(path.receiver.receive().empty());
    }
    EXPECT_FALSE(path.receiver.hasWaiting());
    if (c.errorTrace == nullptr) {
        EXPECT_EQ(0, ralotest__countTraces("Er "));
    } else {
        EXPECT_EQ(1, ralotest__countTraces(c.errorTrace)) << c.errorTrace;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaloWorkerSrtpSide,
    testing::Values(
        SideCase{"PlainRelaysShortPackets", 0, 16, 0, true, true, true, nullptr},
        SideCase{"SrtpInDropsShortPackets", 1, 16, 60, true, false, true, "ralosrtp__unprotect() => length=11"},
        SideCase{"SrtpOutDropsShortPackets", 1, 16, 60, false, false, true, "ralosrtp__protect() => length=11"},
        SideCase{"TextWithoutSuiteClosesReceiveSide", 0, 16, 12, true, false, false,
                 "Er failed: RtpCipher=0 SecureStringLen=12 (  start I) => packets dropped"},
        SideCase{"TextWithoutSuiteClosesSendSide", 0, 16, 12, false, false, false,
                 "Er failed: RtpCipher=0 SecureStringLen=12 (  start O) => packets dropped"},
        SideCase{"UnknownSuiteClosesTheSide", 3, 16, 40, true, false, false,
                 "Er failed: RtpCipher=3 SecureStringLen=40 (  start I) => packets dropped"},
        SideCase{"RefusedKeyClosesReceiveSide", 1, 15, 60, true, false, false,
                 "Er failed: ralosrtp__setData(  start I) => ralosrtpRet=278"},
        SideCase{"RefusedKeyClosesSendSide", 2, 15, 60, false, false, false,
                 "Er failed: ralosrtp__setData(  start O) => ralosrtpRet=278"}),
    [](const testing::TestParamInfo<SideCase>& info) { return info.param.name; });

TEST(RaloWorkerSrtpLock, TwoWorkersProtectingNeverOverlap)
{
    const KeyS key(5);
    WorkerHarnessC first;
    WorkerHarnessC second;
    RelayPathS pathA;
    RelayPathS pathB;
    RaloCtrlCmdThr1SocketRecvStartS a = WorkerHarnessC::startRecord(0, pathA);
    a.send.cipher = cipherOf(1, key.bytes);
    first.start(a);
    RaloCtrlCmdThr1SocketRecvStartS b = WorkerHarnessC::startRecord(0, pathB);
    b.send.cipher = cipherOf(1, key.bytes);
    second.start(b);

    const int packets = 200;
    auto traffic = [&](RelayPathS& path, uint32_t ssrc) {
        for (uint16_t sequence = 1; sequence <= packets; ++sequence) {
            path.sender.sendTo(path.recvSocket, rtp(ssrc, sequence));
            EXPECT_FALSE(path.receiver.receive().empty());
        }
    };
    std::thread one(traffic, std::ref(pathA), 0xA);
    std::thread two(traffic, std::ref(pathB), 0xB);
    one.join();
    two.join();
    EXPECT_EQ(2 * packets, protectsDone.load());
    EXPECT_EQ(0, protectsOverlapping.load());
}
