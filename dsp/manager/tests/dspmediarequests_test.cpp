// The wave player and recorder, the FSK receiver and sender, the sensor
// and the GPIO through the real DSP manager, with the driver peer in the
// DSP driver's place: the hand-shakes with the driver, the recorder's
// two-step stop, late driver answers, and the auxiliary process's sensor
// and GPIO requests.

#include "support/dspManagerTest.h"

#include "program/dspClientProtocol.h"
#include "testpeerstimeout.h"
#include "testtime.h"
#include "testwait.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <thread>

namespace dspmediarequests_test {

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

uint16_t code(unsigned replyClass, unsigned channel) { return static_cast<uint16_t>(replyClass << 10 | channel << 4); }

long msBetween(DspPeerClock::time_point from, DspPeerClock::time_point to)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

// The baseplate DSP with four wave channels and two FSK receivers and
// senders besides its tone kinds; it has a sensor and a GPIO.
std::vector<DspPeerDspS> mediaDsp()
{
    DspPeerDspS dsp = dsppeer__baseplateDsp(dsp0);
    dsp.counts[80] = 4;
    dsp.counts[82] = 2;
    dsp.counts[84] = 2;
    return {dsp};
}

class DspMediaRequestsTest : public DspManagerTest {
protected:
    void SetUp() override
    {
        start(mediaDsp());
        boot();
    }

    // The driver's signals of a number, in order.
    std::vector<DspPeerEventS> driverGot(uint32_t sigNo) const
    {
        std::vector<DspPeerEventS> out;
        for (const DspPeerEventS& event : board_->dsps().eventsOf("signal"))
            if (dsppeer__get<uint32_t>(event.bytes, 0) == sigNo) out.push_back(event);
        return out;
    }
    bool waitDriverGot(uint32_t sigNo, size_t count, int limitMs = testwait__patienceMs) const
    {
        return board_->dsps().waitFor([&] { return driverGot(sigNo).size() >= count; }, limitMs);
    }
    // The commands of an opcode sent since from; waits for count of them.
    std::vector<DspPeerCommandS> awaitCommands(size_t from, uint16_t opcode, size_t count) const
    {
        board_->dsps().waitFor([&] { return commandsSince(from, opcode).size() >= count; });
        return commandsSince(from, opcode);
    }
    std::vector<DspPeerCommandS> commandsSince(size_t from, uint16_t opcode) const
    {
        std::vector<DspPeerCommandS> out;
        const std::vector<DspPeerCommandS> commands = board_->dsps().commandsOf(0);
        for (size_t i = from; i < commands.size(); ++i)
            if (commands[i].opcode() == opcode) out.push_back(commands[i]);
        return out;
    }
    size_t commandCount() const { return board_->dsps().commandsOf(0).size(); }

    // A client call whose answer the test takes later.
    void call(const std::string& line)
    {
        ExsimBytes sig = dsppeer__signal(dspClient::callSig, 4 + line.size());
        memcpy(sig.data() + 4, line.data(), line.size());
        board_->send(board_->spid("dspClientProc"), sig);
    }
    std::string answer(uint32_t limitMs = testwait__patienceMs)
    {
        const ExsimBytes got = board_->receive(dspClient::answerSig, limitMs);
        if (got.size() <= 4) return "";
        return std::string(reinterpret_cast<char const*>(got.data()) + 4);
    }
};

TEST_F(DspMediaRequestsTest, ThePlayerIsSetUpOnlyAfterTheDriverAnsweredItsStart)
{
    struct {
        const char* name;
        int answerMs;  // below 0: the driver stays silent
        bool connected;
    } const cases[] = {{"answered", 0, true}, {"silent", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board_->dsps().setWavePlayerAnswer(c.answerMs);
        const std::string allocated = client("allocWaveFilePlayer 0 1");
        ASSERT_TRUE(ok(allocated)) << allocated;
        const long channel = field(allocated, "channel");
        const size_t starts = driverGot(0x470E).size(), stops = driverGot(0x470F).size();
        const size_t reports20309 = reports(20309).size(), from = commandCount();
        const auto began = DspPeerClock::now();
        call("connectWaveFilePlayer 0 1 5 300 7 3 6");
        // How late the kernel ends a wait of the start's answer limit now.
        TestPeerTimeoutC reference(2000);
        EXPECT_EQ(c.connected, ok(answer()));
        const double referenceLateMs = reference.lateMs();
        ASSERT_GE(referenceLateMs, 0) << "the reference wait ended";
        ASSERT_TRUE(waitDriverGot(0x470E, starts + 1));
        const DspPeerEventS start = driverGot(0x470E).back();
        ASSERT_EQ(40u, start.bytes.size());
        EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(start.bytes, 16));
        EXPECT_EQ(300, dsppeer__get<uint16_t>(start.bytes, 24));
        EXPECT_EQ(7, dsppeer__get<uint16_t>(start.bytes, 26));
        EXPECT_EQ(channel, dsppeer__get<uint16_t>(start.bytes, 28));
        EXPECT_NE(0u, dsppeer__get<uint32_t>(start.bytes, 32)) << "the calling thread";
        EXPECT_EQ(3u, dsppeer__get<uint32_t>(start.bytes, 36));
        const std::vector<DspPeerCommandS> setUps = awaitCommands(from, 0x3F, c.connected ? 1 : 0);
        if (c.connected) {
            ASSERT_EQ(1u, setUps.size());
            EXPECT_GE(setUps[0].at, start.at) << "the start reached the driver first";
            EXPECT_EQ((std::vector<uint16_t>{0x000C, 0x2085, 0x6000}), setUps[0].words);
            EXPECT_EQ(stops, driverGot(0x470F).size());
            const size_t before = driverGot(0x470F).size();
            EXPECT_TRUE(ok(client("disconnectWaveFilePlayer 0")));
            ASSERT_TRUE(waitDriverGot(0x470F, before + 1));
        } else {
            EXPECT_TRUE(setUps.empty()) << "no request to the manager";
            ASSERT_TRUE(board_->dsps().waitFor([&] { return reports(20309).size() > reports20309; }));
            const auto report = reports(20309).back();
            EXPECT_EQ('W', report.severity);
            EXPECT_EQ(0u, report.p1 + report.p2 + report.p3);
            ASSERT_TRUE(waitDriverGot(0x470F, stops + 1));
            // The stop follows the answer limit at once; counted from the
            // request, late also by the time the start took to reach the
            // driver, after which the limit runs.
            EXPECT_EQ("", testtime__once(msBetween(began, driverGot(0x470F).back().at), 2000,
                                         referenceLateMs + msBetween(began, start.at)));
            const DspPeerBytes stop = driverGot(0x470F).back().bytes;
            EXPECT_EQ(48u, stop.size());
            EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(stop, 16));
            EXPECT_EQ(channel, dsppeer__get<uint16_t>(stop, 24));
        }
        EXPECT_TRUE(ok(client("deallocResource 0")));
    }
}

TEST_F(DspMediaRequestsTest, ALateStartAnswerIsNotTakenByTheNextPlayer)
{
    board_->dsps().setWavePlayerAnswer(2600);
    ASSERT_TRUE(ok(client("allocWaveFilePlayer 0 1")));
    EXPECT_FALSE(ok(client("connectWaveFilePlayer 0 1 5 300 7 1 6")));
    // The answer comes after the wait ended, and the next start is not answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    board_->dsps().setWavePlayerAnswer(-1);
    const size_t from = commandCount();
    EXPECT_FALSE(ok(client("connectWaveFilePlayer 0 1 6 300 7 1 6")));
    EXPECT_TRUE(commandsSince(from, 0x3F).empty());
    EXPECT_TRUE(board_->dsps().waitFor([&] { return reports(20309).size() == 2; }));
    EXPECT_TRUE(board_->waitForRamlog("dropped a late 0x4719"));
}

TEST_F(DspMediaRequestsTest, TheRecorderStartsOnceTheManagerConnectedItAndStopsInTwoSteps)
{
    // Every wave channel taken, the last by the recorder.
    for (int id = 1; id < 4; ++id) ASSERT_TRUE(ok(client("allocCallRecorder " + std::to_string(id))));
    const std::string allocated = client("allocWaveFileRecorder 0 1");
    ASSERT_TRUE(ok(allocated)) << allocated;
    const long channel = field(allocated, "channel");
    EXPECT_FALSE(ok(client("allocCallRecorder 4"))) << "none left";
    const size_t from = commandCount();
    // The manager held in a hardware call (a DSP announced again costs one)
    // while the connect is asked: the start may go out only once the
    // manager could connect the recorder and answer.
    DspDriverPeerC& dsps = board_->dsps();
    const uint32_t heldMs = 1000;
    dsps.setHardwareDelay(heldMs);
    dsps.setRegisterOnAnnounce(0, false);
    const size_t hardwareCalls = dsps.hardwareCalls();
    const auto held = DspPeerClock::now();
    dsps.announce();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.hardwareCalls() > hardwareCalls; }));
    const std::string connected = client("connectWaveFileRecorder 0 2 9 301 8 3");
    dsps.setHardwareDelay(0);
    ASSERT_TRUE(ok(connected)) << connected;
    ASSERT_TRUE(waitDriverGot(0x4710, 1));
    const DspPeerEventS start = driverGot(0x4710)[0];
    EXPECT_GE(msBetween(held, start.at), long(heldMs)) << "the start went out before the manager was free to connect";
    const std::vector<DspPeerCommandS> setUps = awaitCommands(from, 0x3F, 1);
    ASSERT_EQ(1u, setUps.size());
    EXPECT_EQ((std::vector<uint16_t>{0x000C, 0x2109, 0x6100}), setUps[0].words) << "recording, no volume";
    EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(start.bytes, 16));
    EXPECT_EQ(301, dsppeer__get<uint16_t>(start.bytes, 24));
    EXPECT_EQ(8, dsppeer__get<uint16_t>(start.bytes, 26));
    EXPECT_EQ(channel, dsppeer__get<uint16_t>(start.bytes, 28));

    const auto asked = DspPeerClock::now();
    // How late the kernel ends a wait of the second step's length now.
    TestPeerTimeoutC reference(1000);
    const std::string stopped = client("disconnectAndDeallocWaveFileRecorder 0");
    const auto answered = DspPeerClock::now();
    EXPECT_FALSE(ok(client("allocCallRecorder 4"))) << "still held during the second";
    const double referenceLateMs = reference.lateMs();
    ASSERT_GE(referenceLateMs, 0) << "the reference wait ended";
    EXPECT_TRUE(ok(stopped)) << stopped;
    EXPECT_EQ(0, field(stopped, "valid"));
    ASSERT_TRUE(waitDriverGot(0x4711, 1));
    const DspPeerEventS first = driverGot(0x4711)[0];
    EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(first.bytes, 16));
    EXPECT_EQ(channel, dsppeer__get<uint16_t>(first.bytes, 24));
    ASSERT_TRUE(waitDriverGot(0x4713, 1));
    const DspPeerEventS second = driverGot(0x4713)[0];
    EXPECT_LT(answered, second.at) << "answered at once, not after the second step";
    // Counted from the request, late also by the time the first step took
    // to reach the driver: the timer is set before it leaves the manager.
    EXPECT_EQ("", testtime__once(msBetween(asked, second.at), 1000, referenceLateMs + msBetween(asked, first.at)));
    EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(second.bytes, 16));
    EXPECT_EQ(channel, dsppeer__get<uint16_t>(second.bytes, 24));
    ASSERT_TRUE(board_->dsps().waitFor([&] { return !commandsSince(from, 0x3A).empty(); }));
    EXPECT_EQ(channel, commandsSince(from, 0x3A)[0].channel());
    const std::string again = client("allocCallRecorder 4");
    EXPECT_TRUE(ok(again)) << "back in its pool";
    EXPECT_EQ(channel, field(again, "channel"));
    EXPECT_FALSE(ok(client("disconnectAndDeallocWaveFileRecorder 0", 7000))) << "an id given up is not answered";
}

TEST_F(DspMediaRequestsTest, ARegistrationDuringARecorderStopLeavesTheNewRecordersAlone)
{
    const std::string allocated = client("allocCallRecorder 0");
    ASSERT_TRUE(ok(allocated));
    const long channel = field(allocated, "channel");
    ASSERT_TRUE(ok(client("connectWaveFileRecorder 0 2 9 301 8 1")));
    ASSERT_TRUE(ok(client("disconnectAndDeallocWaveFileRecorder 0")));
    const size_t registrations = board_->dsps().eventsOf("register").size();
    board_->dsps().registerDsp(0);
    ASSERT_TRUE(board_->dsps().waitFor([&] { return board_->dsps().eventsOf("register").size() > registrations; }));
    // The new objects are taken before the old stop runs out.
    std::vector<long> channels;
    for (int id = 1; id <= 4; ++id) {
        const std::string answer = client("allocCallRecorder " + std::to_string(id));
        ASSERT_TRUE(ok(answer)) << id;
        channels.push_back(field(answer, "channel"));
    }
    const size_t from = commandCount();
    ASSERT_TRUE(waitDriverGot(0x4713, 1));
    const DspPeerBytes second = driverGot(0x4713)[0].bytes;
    EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(second, 16));
    EXPECT_EQ(channel, dsppeer__get<uint16_t>(second, 24));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(commandsSince(from, 0x3A).empty()) << "no release of a recorder the registration made";
    EXPECT_FALSE(ok(client("allocCallRecorder 5"))) << "the four new ones stay taken";
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(ok(client("deallocResource " + std::to_string(id))));
}

TEST_F(DspMediaRequestsTest, TheFskParametersAndMessageReachTheDriverBeforeTheSetUp)
{
    struct {
        const char* name;
        const char* alloc;
        const char* connect;
        uint32_t toDriver, stop;
        std::vector<uint16_t> words;
    } const cases[] = {
        {"receiver", "allocFskDemodulator 0", "connectFskDemodulator 0 1 7 77 11 12 1", 0x4732, 0x4733,
         {0x000D, 0x2087, 0x0001}},
        {"sender", "allocFskSender 0", "connectFskSender 0 1 7 77 11 12 1 1 hello-world!", 0x4735, 0x4736,
         {0x038E, 0x2087, 0x40B4, 0x012C, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string allocated = client(c.alloc);
        ASSERT_TRUE(ok(allocated)) << allocated;
        const long channel = field(allocated, "channel");
        const size_t from = commandCount(), sent = driverGot(c.toDriver).size();
        ASSERT_TRUE(ok(client(c.connect)));
        ASSERT_TRUE(waitDriverGot(c.toDriver, sent + 1));
        const DspPeerEventS parameters = driverGot(c.toDriver).back();
        const std::vector<DspPeerCommandS> setUps = awaitCommands(from, 0x3F, 1);
        ASSERT_EQ(1u, setUps.size());
        EXPECT_GE(setUps[0].at, parameters.at);
        EXPECT_EQ(c.words, setUps[0].words);
        EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(parameters.bytes, 16));
        EXPECT_EQ(channel, dsppeer__get<uint16_t>(parameters.bytes, 24));
        EXPECT_EQ(11u, dsppeer__get<uint32_t>(parameters.bytes, 28));
        EXPECT_EQ(12u, dsppeer__get<uint32_t>(parameters.bytes, 32));
        EXPECT_EQ(77u, dsppeer__get<uint32_t>(parameters.bytes, 36));
        if (c.toDriver == 0x4735) {
            ASSERT_EQ(60u, parameters.bytes.size());
            EXPECT_EQ(12, dsppeer__get<uint16_t>(parameters.bytes, 40));
            EXPECT_EQ("hello-world!", std::string(parameters.bytes.begin() + 42, parameters.bytes.begin() + 54));
        } else {
            EXPECT_EQ(40u, parameters.bytes.size());
        }
        // A connect the manager refuses (the id holds a tone generator).
        ASSERT_TRUE(ok(client("allocToneGen 1")));
        const size_t stops = driverGot(c.stop).size();
        std::string refused = c.connect;
        refused[refused.find(" 0 ") + 1] = '1';
        EXPECT_FALSE(ok(client(refused)));
        ASSERT_TRUE(waitDriverGot(c.stop, stops + 1));
        EXPECT_GT(driverGot(c.stop).back().at, driverGot(c.toDriver).back().at);
        EXPECT_EQ(32u, driverGot(c.stop).back().bytes.size());
        EXPECT_TRUE(ok(client("deallocResource 1")));
        EXPECT_TRUE(ok(client("deallocResource 0")));
    }
}

TEST_F(DspMediaRequestsTest, TheGpioGetsTheLowByteAndWithoutAFreeOneNothingIsWritten)
{
    size_t from = commandCount();
    EXPECT_TRUE(ok(client("writeToGPIO 0 4660")));
    ASSERT_EQ(1u, awaitCommands(from, 0x2F, 1).size());
    EXPECT_EQ((std::vector<uint16_t>{0x34}), commandsSince(from, 0x2F)[0].words);
    // The only GPIO held elsewhere: one failed allocation, nothing written.
    ASSERT_TRUE(ok(client("action 54 5")));
    const ExsimBytes before = statistics();
    from = commandCount();
    EXPECT_FALSE(ok(client("writeToGPIO 0 4660")));
    const ExsimBytes after = statistics();
    EXPECT_EQ(dspmantest__net32(before, 8 + 240 + 17 * 4) + 1, dspmantest__net32(after, 8 + 240 + 17 * 4));
    EXPECT_EQ(dspmantest__net32(before, 8 + 120 + 17 * 4), dspmantest__net32(after, 8 + 120 + 17 * 4));
    EXPECT_TRUE(commandsSince(from, 0x2F).empty());
}

TEST_F(DspMediaRequestsTest, AReadingComesBackWithItsValueOrFailsAndTheSensorIsFreed)
{
    // A stray reading waits in the client's queue: it is not taken.
    ExsimBytes stray = dsppeer__signal(0x470C, 12);
    dsppeer__put<uint16_t>(stray, 10, 0x0055);
    board_->send(board_->spid("dspClientProc"), stray);
    struct {
        uint16_t data;
        bool read;
        long value;
    } const cases[] = {{0x0123, true, 0x123}, {0x6201, true, 0x201}, {0x8123, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const size_t from = commandCount();
        call("readTemperature 0");
        ASSERT_TRUE(board_->dsps().waitFor([&] { return !commandsSince(from, 0x2E).empty(); }));
        const DspPeerCommandS read = commandsSince(from, 0x2E)[0];
        EXPECT_EQ(0u, read.words.size());
        board_->dsps().sendRaw(dsppeer__reply(0, code(17, read.channel()), c.data));
        const std::string got = answer();
        EXPECT_EQ(c.read, ok(got)) << got;
        EXPECT_EQ(c.value, field(got, "value"));
        EXPECT_TRUE(ok(client("allocTempSensor 1"))) << "freed";
        EXPECT_TRUE(ok(client("deallocResource 1")));
    }
    EXPECT_TRUE(board_->waitForRamlog("dropped a late 0x470C"));
}

TEST_F(DspMediaRequestsTest, AReadingGoesToTheRequesterUnlessItIsNoReading)
{
    const std::string allocated = client("allocTempSensor 0");
    ASSERT_TRUE(ok(allocated));
    const long me = field(allocated, "caller");
    const size_t from = commandCount();
    ASSERT_TRUE(ok(client("readTemperatureSensor 0 " + std::to_string(me))));
    ASSERT_TRUE(board_->dsps().waitFor([&] { return !commandsSince(from, 0x2E).empty(); }));
    const uint16_t channel = commandsSince(from, 0x2E)[0].channel();
    board_->dsps().sendRaw(dsppeer__reply(0, code(17, channel), 0x1042));
    EXPECT_TRUE(board_->receive(0x470C, 500).empty()) << "bit 12: no reading";
    board_->dsps().sendRaw(dsppeer__reply(0, code(17, channel), 0x0042));
    const ExsimBytes reading = board_->receive(0x470C);
    ASSERT_EQ(12u, reading.size());
    EXPECT_EQ(0x0042, dsppeer__get<uint16_t>(reading, 10));
    EXPECT_TRUE(ok(client("deallocResource 0")));
    board_->dsps().sendRaw(dsppeer__reply(0, code(17, channel), 0x0043));
    EXPECT_TRUE(board_->receive(0x470C, 500).empty()) << "a freed sensor has no requester";
}

TEST_F(DspMediaRequestsTest, TheAuxiliaryProcessReadsTheSensorAndWritesTheGpioThroughTheManager)
{
    ASSERT_FALSE(board_->startUp("crAllMainProc").empty());
    const uint32_t aux = board_->spid("crAllMainProc");
    const long me = field(client("action 48 0"), "caller");
    auto request = [&](uint32_t sigNo, ExsimBytes bytes) {
        dsppeer__put(bytes, 0, sigNo);
        board_->send(aux, bytes);
        const ExsimBytes done = board_->receive(0x1D08, 8000);
        return done.size() == 12 ? done[8] : -1;
    };
    ExsimBytes read = dsppeer__signal(0x1D09, 12);
    dsppeer__put<uint32_t>(read, 8, htonl(static_cast<uint32_t>(me)));
    EXPECT_EQ(0, request(0x1D09, read)) << "no sensor held";
    EXPECT_EQ(1, request(0x1D06, dsppeer__signal(0x1D06, 8)));
    size_t from = commandCount();
    EXPECT_EQ(1, request(0x1D09, read));
    ASSERT_TRUE(board_->dsps().waitFor([&] { return !commandsSince(from, 0x2E).empty(); }));
    board_->dsps().sendRaw(dsppeer__reply(0, code(17, commandsSince(from, 0x2E)[0].channel()), 0x0031));
    const ExsimBytes reading = board_->receive(0x470C);
    ASSERT_EQ(12u, reading.size());
    EXPECT_EQ(0x0031, dsppeer__get<uint16_t>(reading, 10));
    EXPECT_EQ(1, request(0x1D07, dsppeer__signal(0x1D07, 8)));
    ExsimBytes write = dsppeer__signal(0x1D0A, 12);
    dsppeer__put<uint16_t>(write, 8, htons(0x1234));
    from = commandCount();
    EXPECT_EQ(1, request(0x1D0A, write));
    ASSERT_EQ(1u, awaitCommands(from, 0x2F, 1).size());
    EXPECT_EQ((std::vector<uint16_t>{0x34}), commandsSince(from, 0x2F)[0].words);
}

}  // namespace
