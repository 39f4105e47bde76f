// DSP interface requests made by a thread of the program: the tone kinds
// allocated, connected, disconnected and freed, first free across the
// DSPs, exhaustion, the actions without a handler, the CPU test, answers
// that need no DSP reply.

#include "support/dspManagerTest.h"

#include <algorithm>
#include <cstdio>

namespace dsprequests_test {

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

// The baseplate's DSP and a second one like it (DSP 1, local number 1).
std::vector<DspPeerDspS> twoBaseplateDsps()
{
    DspPeerDspS second = dsppeer__baseplateDsp(dsp1);
    second.id = 1;
    second.localId = 1;
    return {dsppeer__baseplateDsp(dsp0), second};
}

std::string format(const char* pattern, int id, unsigned owner = 0)
{
    char line[160];
    snprintf(line, sizeof line, pattern, id, owner);
    return line;
}

class TwoBaseplateDspsTest : public DspManagerTest {
protected:
    void SetUp() override { start(twoBaseplateDsps()); }
};

TEST_F(DspManagerTest, ToneKindsAreAllocatedConnectedDisconnectedAndFreed)
{
    boot();
    // Connect lines: id, highway 0, the slot, the kind's arguments.
    struct {
        const char* alloc;
        const char* connect;
        uint8_t slot;
        std::vector<uint16_t> words;  // the set-up's words, empty: only its slot word checked
    } const kinds[] = {
        {"allocToneGen %d", "connectToneGen %d 0 40 16 8", 40, {8 << 6 | 6, 0x2000 | 40, 16}},
        {"allocToneDet %d", "connectToneDet %d 0 41 1 %u 7 8", 41, {}},
        {"allocDialToneDet %d", "connectDialToneDet %d 0 42 20 5 %u 7 8", 42, {}},
        {"allocCongestionToneDetector %d", "connectCongestionToneDetector %d 0 43 1 20 %u 7 8", 43, {}},
        {"allocDualToneDetector %d", "connectDualToneDetector %d 0 44 1 0 %u 7 8", 44, {}},
    };
    DspDriverPeerC& dsps = board_->dsps();
    int id = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.alloc);
        const std::string allocated = client(format(kind.alloc, id));
        ASSERT_TRUE(ok(allocated)) << allocated;
        EXPECT_EQ(1, field(allocated, "valid"));
        EXPECT_EQ(0, field(allocated, "dsp"));
        EXPECT_EQ(34, field(allocated, "process"));
        EXPECT_EQ(static_cast<long>(dsp0), field(allocated, "device"));
        const long channel = field(allocated, "channel");

        size_t before = dsps.commandsOf(0).size();
        ASSERT_TRUE(ok(client(format(kind.connect, id, 99))));
        ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() > before; }));
        const DspPeerCommandS setUp = dsps.commandsOf(0)[before];
        EXPECT_EQ(0x3F, setUp.opcode());
        EXPECT_EQ(channel, setUp.channel());
        ASSERT_GE(setUp.words.size(), 2u);
        EXPECT_EQ(0x2000 | kind.slot, setUp.words[1]);
        if (!kind.words.empty()) {
            EXPECT_EQ(kind.words, setUp.words);
        }

        before = dsps.commandsOf(0).size();
        ASSERT_TRUE(ok(client(format("disconnect %d", id))));
        ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() > before; }));
        EXPECT_EQ(0x3A, dsps.commandsOf(0)[before].opcode());
        EXPECT_EQ(channel, dsps.commandsOf(0)[before].channel());

        const std::string freed = client(format("deallocResource %d", id));
        EXPECT_TRUE(ok(freed)) << freed;
        EXPECT_EQ(0, field(freed, "valid"));
        EXPECT_FALSE(ok(client(format("deallocResource %d", id)))) << "nothing left to free";
        ++id;
    }
}

TEST_F(DspManagerTest, AnAllocationIntoAnIdThatHoldsAResourceFails)
{
    boot();
    const std::string first = client("allocToneGen 0");
    ASSERT_TRUE(ok(first));
    const std::string again = client("allocToneGen 0");
    EXPECT_FALSE(ok(again));
    EXPECT_EQ(first.substr(3), again.substr(5)) << "the id still holds its resource";
    EXPECT_TRUE(ok(client("deallocResource 0")));
    EXPECT_TRUE(ok(client("allocToneGen 0"))) << "the held generator was not lost";
}

TEST_F(DspManagerTest, ActionsWithoutAHandlerFailAndAction48Succeeds)
{
    boot();
    const size_t commands = board_->dsps().commands().size();
    const ExsimBytes statisticsBefore = statistics();
    struct {
        const char* line;
        bool succeeds;
    } const cases[] = {
        {"action 9 0", false},         {"action 21 0", false},        {"action 28 0", false},
        {"action 29 0", false},        {"action 30 0", false},        {"action 76 0", false},
        {"action 4000000000 0", false}, {"action 48 0", true},        {"allocHandsfree 0", false},
        {"connectHandsfree 0 0 1", false}, {"handsfreeUpdate 0 0 1", false}, {"allocQIRT7SimpleConnect 0 1", false},
        {"dspCpuTest 3", false},
    };
    for (const auto& c : cases) {
        const std::string answer = client(c.line);
        EXPECT_EQ(c.succeeds, ok(answer)) << c.line << ": " << answer;
        EXPECT_EQ(0, field(answer, "valid")) << c.line;
    }
    EXPECT_EQ(commands, board_->dsps().commands().size()) << "no DSP command";
    EXPECT_EQ(statisticsBefore, statistics());
}

TEST_F(TwoBaseplateDspsTest, TheCpuTestGoesToTheNamedDsp)
{
    boot();
    DspDriverPeerC& dsps = board_->dsps();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() >= 2; }));
    const size_t before = dsps.commandsOf(1).size();
    EXPECT_TRUE(ok(client("dspCpuTest 1")));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(1).size() > before; }));
    const DspPeerCommandS test = dsps.commandsOf(1).back();
    EXPECT_EQ(0x07F0, test.header);
    EXPECT_EQ(1, test.wordCount);
    EXPECT_EQ(dsp1, test.device);
    EXPECT_FALSE(ok(client("dspCpuTest 2"))) << "no DSP at index 2";
}

TEST_F(TwoBaseplateDspsTest, AllocationsTakeTheFirstFreeAcrossTheDspsUntilNoneIsLeft)
{
    boot();
    DspDriverPeerC& dsps = board_->dsps();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() >= 2; }));
    // Once the first DSP has none left, the second gives its own.
    std::vector<long> dspOf;
    for (int id = 0; id < 16; ++id) {
        const std::string answer = client(format("allocToneDet %d", id));
        if (!ok(answer)) break;
        dspOf.push_back(field(answer, "dsp"));
    }
    ASSERT_LT(dspOf.size(), 16u) << "the detectors ran out";
    const auto firstOnSecond = std::find(dspOf.begin(), dspOf.end(), 1);
    ASSERT_NE(dspOf.end(), firstOnSecond);
    EXPECT_NE(dspOf.begin(), firstOnSecond);
    EXPECT_TRUE(std::all_of(dspOf.begin(), firstOnSecond, [](long dsp) { return dsp == 0; }));
    EXPECT_TRUE(std::all_of(firstOnSecond, dspOf.end(), [](long dsp) { return dsp == 1; }));

    const ExsimBytes counts = statistics();
    EXPECT_EQ(dspOf.size(), dspmantest__net32(counts, 8 + 120 + 4 * 4)) << "allocations";
    EXPECT_EQ(1u, dspmantest__net32(counts, 8 + 240 + 4 * 4)) << "allocation failures";
    EXPECT_EQ(dspOf.size(), dspmantest__net32(counts, 8 + 360 + 4 * 4)) << "peak";

    // A detector freed on the first DSP is the next one taken.
    ASSERT_TRUE(ok(client("deallocResource 0")));
    EXPECT_EQ(0, field(client("allocToneDet 0"), "dsp"));
}

TEST_F(DspManagerTest, RequestsAreAnsweredWhileTheDriverIsSilent)
{
    boot();
    DspDriverPeerC& dsps = board_->dsps();
    dsps.setAcknowledge(0, false);
    const size_t before = dsps.commandsOf(0).size();
    for (const char* line : {"allocToneGen 0", "connectToneGen 0 0 40 16 8", "allocToneDet 1",
                             "connectToneDet 1 0 41 1 0 7 8", "disconnect 0", "deallocResource 0"})
        EXPECT_TRUE(ok(client(line, 1000))) << line;
    EXPECT_TRUE(dsps.awaitQuiet()) << "the command in flight has come";
    EXPECT_EQ(before + 1, dsps.commandsOf(0).size()) << "one command in flight, the others queued";
}

TEST_F(DspManagerTest, ARequestFromAnotherProgramIsDropped)
{
    boot();
    // Action 48 needs nothing, but the request's addresses are not the
    // manager's to use.
    ExsimBytes request = dsppeer__signal(0x471B, 168);
    dsppeer__put<uint32_t>(request, 8, 48);
    dsppeer__put<uint32_t>(request, 104, 1);
    board_->send(manager_, request);
    EXPECT_TRUE(board_->receive(0x471C, 1000).empty());
    EXPECT_TRUE(board_->waitForRamlog("has no waiting caller, dropped"));
    EXPECT_EQ(0u, client("action 48 0").rfind("ok ", 0)) << "the program's own are served";
}

}  // namespace
