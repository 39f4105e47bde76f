// An endpoint's own DSP functions against the real DSP manager, made by the
// test program's client thread: a second connect, a release of what is not
// held, allocation failures, and the endpoint trace lines of each.

#include "support/dspManagerTest.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const uint32_t textSig = 0x6E05;
const uint32_t aceNote = 1;
const uint32_t aceError = 6;
const uint16_t aceId = 0x77;

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

class DspAceResources : public DspManagerTest {
protected:
    void SetUp() override
    {
        DspManagerTest::SetUp();
        if (HasFatalFailure()) return;
        boot();
    }

    size_t commands() const { return board_->dsps().commands().size(); }
    // The command count once no command came for 300 ms: the commands of
    // what went before have all arrived.
    size_t settledCommands() const
    {
        size_t count = commands();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (commands() == count) return count;
            count = commands();
        }
    }

    // The endpoint's trace lines after the first from: "note ..." or
    // "error ...".
    std::vector<std::string> traces(size_t from) const
    {
        std::vector<std::string> out;
        const auto got = texts();
        for (size_t i = from; i < got.size(); ++i) {
            const uint32_t kind = dsppeer__get<uint32_t>(got[i], 28);
            if (kind != aceNote && kind != aceError) continue;
            EXPECT_EQ(dsppeer__get<uint16_t>(got[i], 32), aceId);
            const char* text = reinterpret_cast<const char*>(got[i].data()) + 40;
            out.push_back(std::string(kind == aceNote ? "note " : "error ") + text);
        }
        return out;
    }
    size_t traceCount() const { return texts().size(); }
    std::vector<ExsimBytes> texts() const { return board_->exchange().received("crMonSwitchProc", textSig); }
};

struct SecondConnectS {
    const char* connect;
    const char* disconnect;
    bool connectsAgain;
    // Of both connects.
    std::vector<std::string> traces;
};

TEST_F(DspAceResources, ASecondConnectMakesNoDspCallButTheDialToneDetectorConnectsAgain)
{
    const std::vector<SecondConnectS> cases = {
        {"aceDialTone 1 7 316 0", "aceDialToneOff", true, {}},
        {"aceDtmfRx 1 7 0 1", "aceDtmfRxOff", false, {}},
        {"aceAlert 1 7", "aceAlertOff", false, {}},
        {"aceCongestion 1 7 1 1", "aceCongestionOff", false,
         {"note  Connect Congestion Tone Det with high level", "note  Connect Busy Tone Det",
          "error Already connected Congestion Tone Det"}},
        {"aceDualTone 1 7 0", "aceDualToneOff", false,
         {"note Connect Dual Tone Rec", "note Connect Dual Tone Rec", "error Already connected Dual Tone Det"}},
    };
    for (const SecondConnectS& c : cases) {
        SCOPED_TRACE(c.connect);
        const size_t tracesBefore = traceCount();
        const std::string first = client(c.connect);
        ASSERT_TRUE(ok(first)) << first;
        EXPECT_EQ(field(first, "valid"), 1);
        const size_t before = settledCommands();
        EXPECT_TRUE(ok(client(c.connect)));
        if (c.connectsAgain) {
            EXPECT_TRUE(board_->dsps().waitFor([&] { return commands() > before; }));
        } else {
            EXPECT_EQ(settledCommands(), before);
        }
        EXPECT_TRUE(board_->dsps().waitFor([&] { return traces(tracesBefore).size() >= c.traces.size(); }));
        EXPECT_EQ(traces(tracesBefore), c.traces);
        const std::string off = client(c.disconnect);
        EXPECT_EQ(field(off, "valid"), 0) << "released";
    }
}

TEST_F(DspAceResources, CongestionDetectorNotesItsLevelAndBusyTone)
{
    const size_t before = traceCount();
    ASSERT_TRUE(ok(client("aceCongestion 1 7 1 0")));
    client("aceCongestionOff");
    ASSERT_TRUE(ok(client("aceCongestion 1 7 0 1")));
    client("aceCongestionOff");
    const std::vector<std::string> expected = {
        "note  Connect Congestion Tone Det with low level", "note  Connect Busy Tone Det",
        "note Disconnect Congestion Tone Det",              "note  Connect Congestion Tone Det with high level",
        "note Disconnect Congestion Tone Det"};
    EXPECT_TRUE(board_->dsps().waitFor([&] { return traces(before).size() >= expected.size(); }));
    EXPECT_EQ(traces(before), expected);
}

TEST_F(DspAceResources, AReleaseOfWhatIsNotHeldDoesNothing)
{
    const size_t before = settledCommands();
    const size_t tracesBefore = traceCount();
    for (const char* off : {"aceDialToneOff", "aceDtmfTxOff", "aceDtmfTxFree", "aceDtmfRxOff", "aceDtmfRxFree",
                            "aceAlertOff"})
        EXPECT_TRUE(ok(client(off))) << off;
    EXPECT_FALSE(ok(client("aceDtmfTx 1 7 3 0"))) << "nothing to send with";
    EXPECT_EQ(settledCommands(), before);
    EXPECT_TRUE(traces(tracesBefore).empty());
}

TEST_F(DspAceResources, AllocationFailuresAreTracedAndTheDtmfTransmittersReported)
{
    // Every tone generator of the board taken by the client's own ids.
    int taken = 0;
    while (taken < 16 && ok(client("allocToneGen " + std::to_string(taken)))) ++taken;
    ASSERT_LT(taken, 16) << "the generators ran out";
    const size_t before = traceCount();
    EXPECT_FALSE(ok(client("aceDtmfTxAlloc")));
    EXPECT_FALSE(ok(client("aceAlert 1 7")));
    const std::vector<std::string> expected = {
        "error Failed to allocate dtmfTx resource, could not allocate DTMF generator",
        "error Failed to start DualToneAlertSigGen, Could not allocate DSP resources"};
    EXPECT_TRUE(board_->dsps().waitFor([&] { return traces(before).size() >= expected.size(); }));
    EXPECT_EQ(traces(before), expected);
    const auto reported = reports(20203);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].severity, 'W');
    EXPECT_EQ(reported[0].p1, 0u);
    EXPECT_EQ(reported[0].p2, 0u);
    EXPECT_EQ(reported[0].p3, 0u);

    // A generator freed is the transmitter's; a sign goes out on it and
    // it stays held after the sign.
    ASSERT_TRUE(ok(client("deallocResource 0")));
    EXPECT_EQ(field(client("aceDtmfTxAlloc"), "valid"), 1);
    EXPECT_TRUE(ok(client("aceDtmfTx 1 7 3 0")));
    EXPECT_EQ(field(client("aceDtmfTxOff"), "valid"), 1);
    EXPECT_EQ(field(client("aceDtmfTxFree"), "valid"), 0);
}

}  // namespace
