#include "support/raloworkerharness.h"

#include "RaloFileC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace raloworker_test {

std::vector<unsigned char> bytesOf(size_t length, unsigned char seed)
{
    std::vector<unsigned char> bytes(length);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<unsigned char>(seed + i);
    }
    return bytes;
}

// A relayed packet on a later slot shows that the worker has passed over
// every packet sent before it to earlier slots.
void awaitRelayed(RelayPathS& marker)
{
    const std::vector<unsigned char> bytes = bytesOf(20, 0x55);
    marker.sender.sendTo(marker.recvSocket, bytes);
    EXPECT_EQ(bytes, marker.receiver.receive());
}

// A trace line of kind In whose first field is the name, right-aligned in 28.
std::string info28(const char* name)
{
    char text[64];
    std::snprintf(text, sizeof(text), "In %28s", name);
    return text;
}

struct PlainCase {
    const char* name;
    bool target;
    bool sendAddress;
    size_t sentBytes;
    size_t relayedBytes; // 0: nothing arrives
    unsigned countedSent;
    int errorTraces;
};

class RaloWorkerPlain : public testing::TestWithParam<PlainCase> {};

TEST_P(RaloWorkerPlain, RelaysOnePacket)
{
    const PlainCase& c = GetParam();
    WorkerHarnessC worker;
    RelayPathS path;
    RelayPathS marker;
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(0, path);
    if (!c.target) {
        record.send.socket = -1;
        record.send.addressLength = 0;
    } else if (!c.sendAddress) {
        record.send.addressLength = 0;
    }
    worker.start(record);
    worker.start(WorkerHarnessC::startRecord(1, marker));
    ralotest__clearTraces();

    const std::vector<unsigned char> bytes = bytesOf(c.sentBytes, 1);
    path.sender.sendTo(path.recvSocket, bytes);
    awaitRelayed(marker);
    if (c.relayedBytes != 0) {
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(c.relayedBytes)),
                  path.receiver.receive());
    } else {
        EXPECT_FALSE(path.receiver.hasWaiting());
    }

    // The first report that shows the slot: its packet is counted once.
    std::unique_ptr<RaloCtrlCmdThr3CounterDataS[]> counters;
    for (unsigned heartBeat = 1; heartBeat < 500; ++heartBeat) {
        bool reported = false;
        counters = worker.counters(heartBeat, &reported);
        if (reported && counters[0].valid == 0) {
            break;
        }
        counters.reset();
        usleep(10000);
    }
    ASSERT_TRUE(counters);
    const RaloCtrlCmdThr3CounterDataS& entry = counters[0];
    EXPECT_EQ(0u, entry.recvIndex);
    EXPECT_EQ(record.recv.coreSockUseId, entry.recvCoreSockUseId);
    EXPECT_EQ(record.endPointId, entry.endPointId);
    EXPECT_EQ(path.recvSocket.fd(), entry.recvSocket);
    EXPECT_EQ(1u, entry.packetsReceived);
    EXPECT_EQ(c.relayedBytes != 0 ? c.relayedBytes : c.sentBytes, entry.bytesReceived);
    EXPECT_EQ(0u, entry.sendIndex);
    EXPECT_EQ(record.send.coreSockUseId, entry.sendCoreSockUseId);
    EXPECT_EQ(0u, entry.zero);
    EXPECT_EQ(record.send.socket, entry.sendSocket);
    EXPECT_EQ(c.countedSent, entry.packetsSent);
    EXPECT_EQ(c.countedSent * c.relayedBytes, entry.bytesSent);
    for (unsigned i = 2; i < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD; ++i) {
        EXPECT_EQ(RaloCtrlCounterNoTraffic, counters[i].valid) << i;
    }
    EXPECT_EQ(c.errorTraces, ralotest__countTraces("Er "));
    if (c.errorTraces != 0) {
        EXPECT_EQ(1, ralotest__countTraces("Er failed: send() => errno(89)="));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaloWorkerPlain,
    testing::Values(PlainCase{"WithTarget", true, true, 160, 160, 1, 0},
                    PlainCase{"WithoutTarget", false, false, 160, 0, 0, 0},
                    PlainCase{"SendAddressLengthZero", true, false, 160, 0, 0, 1},
                    PlainCase{"LongDatagramCut", true, true, 800, 698, 1, 0}),
    [](const testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

TEST(RaloWorker, CountersAreReportedOnlyWithTrafficAndBeforeTheShutDownMarker)
{
    WorkerHarnessC worker;
    RelayPathS path;
    bool reported = true;
    worker.counters(1, &reported);
    EXPECT_FALSE(reported);

    worker.start(WorkerHarnessC::startRecord(3, path));
    worker.counters(2, &reported);
    EXPECT_FALSE(reported);

    awaitRelayed(path);
    auto counters = worker.counters(3, &reported);
    ASSERT_TRUE(reported);
    EXPECT_EQ(1u, counters[3].packetsSent);
    // The report resets the counts.
    worker.counters(4, &reported);
    EXPECT_FALSE(reported);

    RaloCtrlCmdThr1SocketRecvStartS restart =
        WorkerHarnessC::startRecord(3, path, RaloCtrlCmdThr1SocketRecvReStart);
    restart.shutDownMarker = 0xDEAD0001;
    worker.start(restart);
    EXPECT_EQ(1, ralotest__countTraces(info28("shutDownActive") + " ****"));
    awaitRelayed(path);
    worker.counters(5, &reported);
    EXPECT_FALSE(reported);
}

TEST(RaloWorker, StopAnswers205AndIdlesTheSlot)
{
    WorkerHarnessC worker;
    RelayPathS path;
    RelayPathS marker;
    worker.start(WorkerHarnessC::startRecord(2, path));
    worker.start(WorkerHarnessC::startRecord(5, marker));
    awaitRelayed(path);

    RaloCtrlCmdThr1SocketRecvStopS stop = {{sizeof(stop), RaloCtrlCmdThr1SocketRecvStop}, 0, 0, 2, 0x11, 0x22};
    RaloCtrlCmdThr1SocketRecvStopS expected = stop;
    worker.send(&stop.head);
    const RaloCtrlCmdBufS answer = worker.next();
    expected.head.cmd = RaloCtrlCmdThr2SocketRecvStop;
    EXPECT_EQ(0, std::memcmp(&expected, &answer, sizeof(expected)));
    EXPECT_EQ(1, ralotest__countTraces(info28("SocketRecvStop") + " index=0x002 Ids: core=0x00000011 udp=0x00000022"));

    path.sender.sendTo(path.recvSocket, bytesOf(30, 2));
    awaitRelayed(marker);
    EXPECT_FALSE(path.receiver.hasWaiting());
}

TEST(RaloWorker, IndexAboveTheSlotsIsTracedAndStillAnswered)
{
    WorkerHarnessC worker;
    RelayPathS path;
    ralotest__clearTraces();
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(28, path);
    record.result = 0x1234;
    worker.start(record);
    RaloCtrlCmdThr1SocketRecvStopS stop = {{sizeof(stop), RaloCtrlCmdThr1SocketRecvStop}, 0, 0, 28, 0, 0};
    worker.send(&stop.head);
    EXPECT_EQ(RaloCtrlCmdThr2SocketRecvStop, worker.next().head.cmd);
    RaloCtrlCmdThr1SocketNatHoleShootingS nat = {{sizeof(nat), RaloCtrlCmdThr1SocketNatHoleShooting}, 0, 2, 1, 28, 0};
    worker.send(&nat.head);
    worker.stop(0);
    EXPECT_EQ(3, ralotest__countTraces("Er (index >= RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD)"));
}

TEST(RaloWorker, StartTraceShowsIdsAndSockets)
{
    WorkerHarnessC worker;
    RelayPathS path;
    ralotest__clearTraces();
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(4, path);
    record.send.socket = -1;
    worker.start(record);
    char sockets[64];
    std::snprintf(sockets, sizeof(sockets), "recvSocket=%4u sendSocket=xxxx ",
                  static_cast<unsigned>(path.recvSocket.fd()));
    EXPECT_EQ(1, ralotest__countTraces(info28("SocketRecvStart") + " index=0x004 Ids: core=0x7FFF0204 udp=0x7FFF0104 " + sockets));
}

struct NatCase {
    const char* name;
    unsigned mode;
    unsigned heartBeat;
    std::vector<unsigned char> packet;
};

class RaloWorkerNat : public testing::TestWithParam<NatCase> {};

TEST_P(RaloWorkerNat, SendsTheOpeningPacketToTheTargetsPeer)
{
    const NatCase& c = GetParam();
    WorkerHarnessC worker;
    RelayPathS path;
    worker.start(WorkerHarnessC::startRecord(6, path));
    ralotest__clearTraces();
    RaloCtrlCmdThr1SocketNatHoleShootingS nat = {
        {sizeof(nat), RaloCtrlCmdThr1SocketNatHoleShooting}, 0, c.mode, c.heartBeat, 6, 0};
    worker.send(&nat.head);
    EXPECT_EQ(c.packet, path.receiver.receive());
    EXPECT_EQ(1, ralotest__countTraces(info28("send NatHoleShooting") + " index=0x006"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaloWorkerNat,
    testing::Values(NatCase{"Mode2Count70000", 2, 70000,
                            {0x80, 0x14, 0x11, 0x70, 0x04, 0x2C, 0x1D, 0x80, 0x4A, 0x3B, 0x2C, 0x1D}},
                    NatCase{"Mode1", 1, 70000, std::vector<unsigned char>(64, 0)}),
    [](const testing::TestParamInfo<NatCase>& info) { return info.param.name; });

TEST(RaloWorker, NatOpeningWithoutTargetSendsNothing)
{
    WorkerHarnessC worker;
    RelayPathS path;
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(6, path);
    record.send.socket = -1;
    worker.start(record);
    RaloCtrlCmdThr1SocketNatHoleShootingS nat = {{sizeof(nat), RaloCtrlCmdThr1SocketNatHoleShooting}, 0, 2, 9, 6, 0};
    worker.send(&nat.head);
    worker.stop(0);
    EXPECT_EQ(0, ralotest__countTraces("NatHoleShooting"));
}

// A receive error: reset by the peer is expected of media sockets and not
// traced; any other error is.
TEST(RaloWorker, ReceiveErrorIsTracedUnlessReset)
{
    WorkerHarnessC worker;
    RelayPathS path;
    RelayPathS marker;
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    RaloCtrlCmdThr1SocketRecvStartS record = WorkerHarnessC::startRecord(0, path);
    record.recv.socket = pair[0];
    record.recv.addressLength = 0;
    // Unread data at the closing end makes it reset the stream.
    ASSERT_EQ(1, write(pair[0], "x", 1));
    worker.start(record);
    worker.start(WorkerHarnessC::startRecord(1, marker));
    ralotest__clearTraces();
    close(pair[1]);
    awaitRelayed(marker);
    worker.stop(0);
    EXPECT_EQ(0, ralotest__countTraces("Er failed: recv()"));
    close(pair[0]);

    // A datagram socket whose peer port is closed: refused, and traced.
    const int refused = socket(AF_INET, SOCK_DGRAM, 0);
    {
        UdpSocketC gone;
        ASSERT_EQ(0, connect(refused, reinterpret_cast<const sockaddr*>(&gone.address()), sizeof(sockaddr_in)));
    }
    record.recv.socket = refused;
    worker.start(record);
    ASSERT_EQ(1, send(refused, "x", 1, 0));
    for (int i = 0; i < 500 && ralotest__countTraces("Er failed: recv()") == 0; ++i) {
        usleep(10000);
    }
    EXPECT_EQ(1, ralotest__countTraces("Er failed: recv() => errno(111)="));
    worker.stop(0);
    close(refused);
}

TEST(RaloWorker, TestDataPassTakesOnlyAWaitingPacket)
{
    WorkerHarnessC worker;
    RelayPathS path;
    worker.start(WorkerHarnessC::startRecord(0, path));
    RaloCtrlCmdThr1EndPointTestDataS test = {{sizeof(test), RaloCtrlCmdThr1EndPointTestData}, 0, 0, &path};
    worker.send(&test.head);
    // Answered at once: the pass did not wait for a packet.
    worker.stop(9);
    EXPECT_EQ(1, ralotest__countTraces(info28("EndPointTestData") + " "));
    EXPECT_EQ(1, ralotest__countTraces("CN /* RALO Test */ retInt = RaloCtrlC::portData( 3, 0, \"0000001a3252ffffffff"));
}

TEST(RaloWorker, TracedReceiveWritesItsPortDataLineWithRaloBits1Bit1)
{
    RaloTestRoot root;
    ralotest__writeFile(root.iniFile(), "iniFileVersion = 2\ntokenA = raloBits1:2\n");
    root.initFiles();
    RaloFileC::readIniFile();
    ASSERT_TRUE(RaloFileC::traceRecvRtpDataOn(false));

    WorkerHarnessC worker;
    RelayPathS path;
    worker.start(WorkerHarnessC::startRecord(2, path));
    const std::vector<unsigned char> bytes = bytesOf(300, 0);
    path.sender.sendTo(path.recvSocket, bytes);
    EXPECT_EQ(bytes, path.receiver.receive());
    worker.stop(0);

    // Record: last data index 271, "2R", result 300, family 2, the
    // sender's port and address, 0xAA, the first 245 data bytes.
    char head[80];
    const sockaddr_in& from = path.sender.address();
    std::snprintf(head, sizeof(head), "0000010f32520000012c0002%04x%08x0000000000000000aa000102",
                  ntohs(from.sin_port), ntohl(from.sin_addr.s_addr));
    const std::string prefix = "CN /* RALO Test */ retInt = RaloCtrlC::portData( 3, 2, \"";
    int found = 0;
    for (const std::string& line : root.logLines()) {
        if (line.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        ++found;
        const std::string hex = line.substr(prefix.size());
        EXPECT_EQ(0u, hex.find(head)) << hex;
        EXPECT_EQ(544u + 3u, hex.size()) << hex;
        EXPECT_EQ("f3f4\");", hex.substr(hex.size() - 7));
    }
    EXPECT_EQ(1, found);
}

TEST(RaloWorker, TimeMeasurementWithRaloBits1Bit2ReportsEvery50Packets)
{
    RaloTestRoot root;
    ralotest__writeFile(root.iniFile(), "iniFileVersion = 2\ntokenA = raloBits1:4\n");
    root.initFiles();
    RaloFileC::readIniFile();
    ASSERT_TRUE(RaloFileC::traceTimeMeasurementOn(false));

    WorkerHarnessC worker;
    RelayPathS path;
    worker.start(WorkerHarnessC::startRecord(1, path));
    for (int i = 0; i < 50; ++i) {
        awaitRelayed(path);
    }
    worker.stop(1);
    int found = 0;
    for (const std::string& line : root.logLines()) {
        found += line.compare(0, 19, "Er ************* 0x") == 0 && line.find("  mikroSeconds=") != std::string::npos;
    }
    EXPECT_EQ(1, found);
}

// A manager that has gone leaves the worker's command stream at its end for
// good: the worker ends rather than spin on it.
TEST(RaloWorker, EndsWhenItsCommandSocketIsClosed)
{
    WorkerHarnessC worker;
    RelayPathS path;
    worker.start(WorkerHarnessC::startRecord(0, path));
    worker.closeCommands();
    EXPECT_TRUE(worker.workerGone());
    EXPECT_EQ(1, ralotest__countTraces("command socket closed by its peer"));
}

}  // namespace
