// DSP replies and events (0x4704) on cue from the driver peer: error and
// TDM reports, MF tone changes to casaAllProc, digits and tone states to
// the detector's owner, and what is only traced or dropped.

#include "support/dspManagerTest.h"

#include <arpa/inet.h>
#include <algorithm>

namespace dspevents_test {

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

uint16_t code(unsigned replyClass, unsigned channel) { return static_cast<uint16_t>(replyClass << 10 | channel << 4); }

// Waits for a line at the DSP monitor.
bool dspevents__traced(DspBoardC& board, const std::string& line)
{
    return board.dsps().waitFor([&] {
        for (const ExsimBytes& bytes : board.exchange().received("crDspMonProc", 0x472C))
            if (line == reinterpret_cast<const char*>(bytes.data()) + 8) return true;
        return false;
    });
}

class DspEventsTest : public DspManagerTest {
protected:
    void SetUp() override
    {
        DspManagerTest::SetUp();
        boot();
        // The DSP monitor's trace switch: lines go to crDspMonProc.
        board_->send(manager_, dsppeer__signal(0x4723, 8));
    }

    bool traced(const std::string& line) const { return dspevents__traced(*board_, line); }
};


TEST_F(DspEventsTest, ErrorsAreReportedByTheirKind)
{
    struct {
        uint16_t replyCode;
        uint16_t data;
        uint16_t data2;
        char severity;
        uint16_t report;
        uint32_t p1, p2, p3;
        const char* line;
    } const cases[] = {
        {code(1, 3), 0x4000, 0, 'W', 20340, 0, code(1, 3), 0x4000, "DspId  0, Error: 0430, 4000 (Channel not ready)"},
        {code(1, 3), 0x0000, 0x0042, 'E', 20366, 0, 0, 0x42,
         "DspId  0, Error: 0430, Tx buffer overflow, Skipped replies, 0x0000, 0x0042"},
        {code(1, 2), 0x0805, 0, 'W', 16448, 0, code(1, 2), 0x0805, "DspId  0, Error: 0420, 0805 (Invalid command)"},
        {code(1, 2), 0x4800, 0, 'W', 16448, 0, code(1, 2), 0x4800, "DspId  0, Error: 0420, 4800"},
        {code(9, 4), 0x0017, 0, 'W', 20325, 0, 4, 7, "DspId  0, TDM Error: Highway 4, ID 7"},
        {code(3, 0), 0x0001, 0, 'W', 16449, 0, 0, 0, nullptr},
    };
    ExchangeSimC& exchange = board_->exchange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const size_t before = exchange.reports().size();
        board_->dsps().sendRaw(dsppeer__reply(0, c.replyCode, c.data, c.data2));
        ASSERT_TRUE(board_->dsps().waitFor([&] { return exchange.reports().size() > before; }));
        const auto report = exchange.reports()[before];
        EXPECT_EQ(c.severity, report.severity);
        EXPECT_EQ(c.report, report.code);
        EXPECT_EQ(c.p1, report.p1);
        EXPECT_EQ(c.p2, report.p2);
        EXPECT_EQ(c.p3, report.p3);
        if (c.line != nullptr) {
            EXPECT_TRUE(traced(c.line)) << c.line;
        }
    }
}


// A DSP of module type 17 as the first one: it has MF tone detectors.

class DspMfEventsTest : public DspManagerTest {
protected:
    void SetUp() override
    {
        DspPeerDspS dsp = dsppeer__moduleDsp(dsp0, 0, 3);
        dsp.moduleType = 17;
        dsp.counts = {{92, 10}};
        start({dsp});
        ASSERT_FALSE(board_->startUp("crDspManProc").empty());
        ASSERT_TRUE(board_->dsps().waitFor([this] { return !board_->dsps().eventsOf("register").empty(); }));
        board_->send(manager_, dsppeer__signal(0x4723, 8));
    }
};


TEST_F(DspMfEventsTest, ToneChangesGoToCasaAllProc)
{
    const std::string allocated = client("allocMFToneDetector 0");
    ASSERT_TRUE(ok(allocated)) << allocated;
    const long channel = field(allocated, "channel");
    ASSERT_TRUE(ok(client("connectMFToneDetector 0 0 40 300 2 1")));
    ExchangeSimC& exchange = board_->exchange();
    struct {
        uint16_t data;
        int tone;  // -1: only a trace line
        const char* line;
    } const cases[] = {
        {0x0701, 7, "DspId  0, MF tone 7 detected for pref,ch: 300,%ld"},
        {0x0002, 0, "DspId  0, MF tone 0 detected for pref,ch: 300,%ld"},
        {0x0003, -1, "DspId  0, Unknown MF tone detector event 0x0003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const size_t before = exchange.received("casaAllProc", 0xD704).size();
        board_->dsps().sendRaw(dsppeer__reply(0, code(23, channel), c.data));
        char line[100];
        snprintf(line, sizeof line, c.line, channel);
        EXPECT_TRUE(dspevents__traced(*board_, line)) << line;
        if (c.tone < 0) {
            EXPECT_EQ(before, exchange.received("casaAllProc", 0xD704).size());
            continue;
        }
        ASSERT_TRUE(exchange.waitFor("casaAllProc", 0xD704, before + 1));
        const ExsimBytes changed = exchange.received("casaAllProc", 0xD704)[before];
        EXPECT_EQ(300, ntohs(dsppeer__get<uint16_t>(changed, 8)));
        EXPECT_EQ(2, ntohs(dsppeer__get<uint16_t>(changed, 10)));
        EXPECT_EQ(c.tone, ntohs(dsppeer__get<uint16_t>(changed, 12)));
    }
}

// The detectors of DSP 2 (a third DSP of module type 0): the central DSP
// registers none.

class DspDetectionsTest : public DspManagerTest {
protected:
    void SetUp() override
    {
        std::vector<DspPeerDspS> dsps = dspmantest__threeDsps();
        for (const size_t detectors : {56, 60, 86, 88}) dsps[0].counts.erase(detectors);
        const DspPeerDspS third = dsps[2];
        dsps[2] = dsppeer__baseplateDsp(dsp2);
        dsps[2].id = third.id;
        dsps[2].slot = third.slot;
        dsps[2].module = third.module;
        start(dsps);
        boot();
        // Its first command (an activation) follows the creation of its resources.
        ASSERT_TRUE(board_->dsps().waitFor([this] { return !board_->dsps().commandsOf(2).empty(); }));
        board_->send(manager_, dsppeer__signal(0x4723, 8));
    }
};


TEST_F(DspDetectionsTest, DigitsReachTheDetectorsOwnerWithTheirToneCode)
{
    // The sixth tone detector is the one on channel 5.
    for (int id = 0; id < 6; ++id) ASSERT_TRUE(ok(client("allocToneDet " + std::to_string(id))));
    ASSERT_EQ(5, field(client("state 5"), "channel"));
    ASSERT_TRUE(ok(client("connectToneDet 5 0 41 1 caller 7 8")));
    struct {
        uint16_t data;
        uint8_t toneCode;
        const char* line;
    } const cases[] = {
        {13, 0, "DSP  2, DTMF Tone \"d\" was received on channel 5"},
        {0, 10, "DSP  2, DTMF Tone \"0\" was received on channel 5"},
        {5, 5, "DSP  2, DTMF Tone \"5\" was received on channel 5"},
        {10, 13, "DSP  2, DTMF Tone \"a\" was received on channel 5"},
        {14, 11, "DSP  2, DTMF Tone \"*\" was received on channel 5"},
        {15, 12, "DSP  2, DTMF Tone \"#\" was received on channel 5"},
        {0x141, 0x41, "DSP  2, DTMF Tone \"41\" was received on channel 5"},
    };
    uint16_t resourceId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        board_->dsps().sendRaw(dsppeer__reply(2, code(2, 5), c.data));
        const ExsimBytes decoded = board_->receive(0x4708);
        ASSERT_EQ(24u, decoded.size());
        if (resourceId == 0) resourceId = ntohs(dsppeer__get<uint16_t>(decoded, 8));
        EXPECT_EQ(resourceId, ntohs(dsppeer__get<uint16_t>(decoded, 8)));
        EXPECT_EQ(7u, dspmantest__net32(decoded, 12));
        EXPECT_EQ(8u, dspmantest__net32(decoded, 16));
        EXPECT_EQ(c.toneCode, decoded[20]);
        EXPECT_TRUE(dspevents__traced(*board_, c.line)) << c.line;
    }
}

TEST_F(DspDetectionsTest, ToneStatesReachTheirDetectorsOwners)
{
    const struct {
        const char* alloc;
        const char* connect;
        unsigned replyClass;
        uint32_t sigNo;
    } kinds[] = {
        {"allocDialToneDet 0", "connectDialToneDet 0 0 42 20 5 caller 7 8", 8, 0x4709},
        {"allocCongestionToneDetector 1", "connectCongestionToneDetector 1 0 43 1 20 caller 7 8", 19, 0x4737},
        {"allocDualToneDetector 2", "connectDualToneDetector 2 0 44 1 0 caller 7 8", 16, 0x4738},
    };
    struct {
        size_t kind;
        uint16_t data;
        uint8_t state;
        const char* line;  // %d: the channel
    } const cases[] = {
        {0, 1, 1, "DSP  2, Dial tone active on channel %d"},
        {0, 0, 0, "DSP  2, Dial tone inactive on channel %d"},
        {0, 2, 0, "DSP  2, Dial tone detector: Overflow in arctangens function"},
        {0, 3, 0, "DSP  2, Dial tone detector: Overflow in complex resonator"},
        {0, 4, 0, "DSP  2, Dial tone detector: Unknown country"},
        {0, 9, 0, "DSP  2, Dial tone detector: Unknown event"},
        {1, 1, 1, "DSP  2, Congestion tone active on channel %d"},
        {1, 0, 0, "DSP  2, Congestion tone detector: Not used event"},
        {1, 4, 0, "DSP  2, Congestion tone detetctor: Unknown country"},
        {2, 1, 1, "DSP  2, Dual tone OFF to On on channel %d"},
        {2, 3, 1, "DSP  2, Dual tone OFF to On on channel %d"},
        {2, 2, 0, "DSP  2, Dial tone ON to OFF on channel %d"},
    };
    long channels[3];
    for (size_t k = 0; k < 3; ++k) {
        const std::string allocated = client(kinds[k].alloc);
        ASSERT_TRUE(ok(allocated)) << allocated;
        channels[k] = field(allocated, "channel");
        ASSERT_TRUE(ok(client(kinds[k].connect))) << kinds[k].connect;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        board_->dsps().sendRaw(dsppeer__reply(2, code(kinds[c.kind].replyClass, channels[c.kind]), c.data));
        const ExsimBytes state = board_->receive(kinds[c.kind].sigNo);
        ASSERT_EQ(24u, state.size());
        EXPECT_EQ(7u, dsppeer__get<uint32_t>(state, 12));
        EXPECT_EQ(8u, dsppeer__get<uint32_t>(state, 16));
        EXPECT_EQ(c.state, state[20]);
        char line[100];
        snprintf(line, sizeof line, c.line, static_cast<int>(channels[c.kind]));
        EXPECT_TRUE(dspevents__traced(*board_, line)) << line;
    }
}

TEST_F(DspDetectionsTest, AnOtherClassAndADetectorWithoutOwnerSendNothing)
{
    const size_t reports = board_->exchange().reports().size();
    for (int id = 0; id < 6; ++id) ASSERT_TRUE(ok(client("allocToneDet " + std::to_string(id))));
    ASSERT_TRUE(ok(client("connectToneDet 4 0 40 1 0 7 8")));
    ASSERT_TRUE(ok(client("connectToneDet 5 0 41 1 caller 7 8")));
    board_->dsps().sendRaw(dsppeer__reply(2, code(2, 4), 1));
    board_->dsps().sendRaw(dsppeer__reply(2, code(5, 5), 2));
    board_->dsps().sendRaw(dsppeer__reply(2, code(2, 5), 3));
    const ExsimBytes first = board_->receive(0x4708);
    ASSERT_EQ(24u, first.size());
    EXPECT_EQ(3, first[20]) << "the digit of the detector with an owner comes first";
    EXPECT_TRUE(dspevents__traced(*board_, "DSP  2, DTMF Tone \"1\" was received on channel 4"))
        << "the digit without owner was seen";
    EXPECT_TRUE(board_->receive(0x4708, 300).empty());
    EXPECT_EQ(reports, board_->exchange().reports().size());
}

}  // namespace
