// DSP replies and events (0x4704) on cue from the driver peer: error and
// TDM reports, MF tone changes to casaAllProc, and what is only traced.

#include "support/dspManagerTest.h"

#include <arpa/inet.h>
#include <algorithm>

namespace {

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

}  // namespace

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
namespace {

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

}  // namespace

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
