// The DSP asynchronous facade called from a process of another program
// against brol's real DSP manager: resource counts of known and unknown
// DSPs, a stale answer, unreachable nodes, a delivered load, the shutdown
// signal during the wait.

#include "support/dspFacadeProgram.h"
#include "support/dspManagerTest.h"

#include <arpa/inet.h>
#include <sstream>

namespace dspfacade_test {

const uint32_t countRequest = 0x4739;
const uint32_t countAnswer = 0x473A;

std::string zeros()
{
    std::string out = "counts";
    for (int i = 0; i < 30; ++i) out += " 0";
    return out;
}

class DspFacadeTest : public DspManagerTest {
protected:
    void SetUp() override
    {
        DspManagerTest::SetUp();
        boot();
        ASSERT_TRUE(facade_.start(board_->me()));
    }
    // What the manager itself answers for a local id and location.
    std::string countsOf(uint8_t localId, uint16_t location)
    {
        DspPeerBytes request = dsppeer__signal(countRequest, 12);
        request[8] = localId;
        dsppeer__put<uint16_t>(request, 10, htons(location));
        board_->send(manager_, request);
        const ExsimBytes answer = board_->receive(countAnswer);
        std::string out = "counts";
        for (size_t kind = 0; kind < 30; ++kind)
            out += " " + std::to_string(ntohs(dsppeer__get<uint16_t>(answer, 12 + 2 * kind)));
        return out;
    }

    DspFacadeProgramC facade_;
};

TEST_F(DspFacadeTest, CountsOfAKnownDspAreTheManagersAndOfAnUnknownDspThirtyZeros)
{
    struct CaseS {
        unsigned slot;
        unsigned dspId;
        bool known;
    };
    const CaseS cases[] = {{0, 1, true}, {1, 1, true}, {3, 1, true}, {0, 2, false}, {5, 1, false}};
    for (const CaseS& c : cases) {
        const std::string line = "count 0 " + std::to_string(c.slot) + " " + std::to_string(c.dspId);
        const std::string answer = facade_.call(line);
        const std::string expected = countsOf(static_cast<uint8_t>(c.dspId - 1), static_cast<uint16_t>(c.slot));
        EXPECT_EQ(expected, answer) << line;
        EXPECT_EQ(c.known, answer != zeros()) << line;
        char sent[120];
        snprintf(sent, sizeof sent,
                 "CR: Node 0: DspResourceCountReq sent to peer successfull (slot %u dspid %u) after 1 attempt(s)\n",
                 c.slot, c.dspId);
        EXPECT_NE(std::string::npos, facade_.ramlog().find(sent)) << line;
    }
    EXPECT_EQ(std::string::npos, facade_.ramlog().find("FAILED")) << facade_.ramlog();
}

TEST_F(DspFacadeTest, AStaleCountAnswerIsDroppedBeforeTheRequest)
{
    DspPeerBytes stale = dsppeer__signal(countAnswer, 72);
    dsppeer__put<uint16_t>(stale, 10, htons(0));
    for (size_t kind = 0; kind < 30; ++kind) dsppeer__put<uint16_t>(stale, 12 + 2 * kind, htons(7));
    board_->send(facade_.thread(), stale);
    EXPECT_EQ(countsOf(0, 0), facade_.call("count 0 0 1"));
    EXPECT_TRUE(facade_.waitForRamlog("CR: DspResourceCountReq dropped a late response\n"));
}

TEST_F(DspFacadeTest, RequestsToANodeThatIsNotThereFailWithTheirLines)
{
    struct CaseS {
        const char* line;
        std::string answer;
        std::vector<std::string> ramlog;
    };
    const CaseS cases[] = {
        {"count 7 2 1",
         zeros(),
         {"CR: Node 7: DspResourceCountReq sent to peer FAILED (slot 2 dspid 1) after 4 attempt(s)\n",
          "CR: Node 7: DspResourceCountReq FAILED for slot 2 dspId 1: Unable to send signal\n"}},
        {"load 7 2 3 1 19 0 255 0 6 1 1 1 1 1 1 1 1 1 1 1",
         "fail",
         {"CR: Loading DSP firmware failed (could not send signal) Node: 7 DSP Id: 2 Slot: 2\n"}},
        {"tail 7 2", "fail", {}},
    };
    for (const CaseS& c : cases) {
        EXPECT_EQ(c.answer, facade_.call(c.line)) << c.line;
        for (const std::string& text : c.ramlog) EXPECT_TRUE(facade_.waitForRamlog(text)) << text << facade_.ramlog();
    }
    EXPECT_EQ(std::string::npos, facade_.ramlog().find("sent to peer successfull"));
}

TEST_F(DspFacadeTest, ADeliveredLoadWritesItsSuccessLineAndReachesTheHardwareCompleted)
{
    DspDriverPeerC& dsps = board_->dsps();
    const size_t loads = dsps.eventsOf("load").size();
    EXPECT_EQ("ok", facade_.call("load 0 1 1 4 19 1 255 2 6 1 2 3 4 5 6 7 8 9 10 11"));
    EXPECT_TRUE(facade_.waitForRamlog("CR: Loading DSP firmware on node 0, DSP Id 0, slot 1 succeeded after 1 attempt(s).\n"));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("load").size() > loads; }));
    const DspPeerBytes load = dsps.eventsOf("load").back().bytes;
    ASSERT_GE(load.size(), 144u);
    EXPECT_EQ(1, load[8]) << "the manager found DSP 1 by slot and local id";
    EXPECT_EQ(0, load[9]);
    EXPECT_EQ(1, load[10]);
    EXPECT_EQ(dsp1, dsppeer__get<uint64_t>(load, 16));
    EXPECT_EQ(0, ntohs(dsppeer__get<uint16_t>(load, 24)));
    EXPECT_EQ(4, load[26]);
    EXPECT_EQ(19, load[56]);
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
              std::vector<uint8_t>(load.begin() + 57, load.begin() + 68));
    EXPECT_EQ(1, load[68]);
    EXPECT_EQ(255, load[69]);
    EXPECT_EQ(2, load[70]);
    EXPECT_EQ(1, load[71]);
    EXPECT_EQ(6u, ntohl(dsppeer__get<uint32_t>(load, 72)));
    EXPECT_EQ(34u, ntohl(dsppeer__get<uint32_t>(load, 76)));
    EXPECT_EQ(0, load[142]);
}

TEST_F(DspFacadeTest, TheShutdownSignalEndsTheWaitWithZerosAndStillStopsTheThread)
{
    // The manager waits for a memory reply DSP 2 never gives, so the count
    // request waits too.
    board_->dsps().setAcknowledge(2, false);
    DspPeerBytes read = dsppeer__signal(0x4728, 28);
    read[8] = 2;
    dsppeer__put<uint16_t>(read, 22, 1);
    board_->send(manager_, read);
    const uint32_t thread = facade_.thread();
    testpeers__send(board_->me(), thread, 0x7F30, 4 + 11, {'c', 'o', 'u', 'n', 't', ' ', '0', ' ', '0', ' ', '1'});
    ASSERT_TRUE(facade_.waitForRamlog("sent to peer successfull (slot 0 dspid 1)"));
    testpeers__send(board_->me(), thread, 0x80000200);
    void* answer = testpeers__waitSignal(board_->me(), 0x7F31, testwait__patienceMs);
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(zeros(), std::string(static_cast<const char*>(answer) + 4));
    testpeers__free(board_->me(), answer);
    EXPECT_TRUE(facade_.waitForRamlog("CR: Node 0: DspResourceCountReq FAILED for slot 0 dspId 1: Shutdown\n"));
    EXPECT_TRUE(facade_.waitForRamlog("dspFacadeProc: stopped\n"));
}

TEST_F(DspFacadeTest, TheTraceSwitchTurnsTheManagersLinesToTheSwitchMonitorOnAndOff)
{
    ExchangeSimC& exchange = board_->exchange();
    auto allocatedLines = [&] {
        size_t count = 0;
        for (const ExsimBytes& bytes : exchange.received("crMonSwitchProc", 0x6E0D))
            if (std::string(reinterpret_cast<const char*>(bytes.data()) + 28).find("Tone Generator: allocated") !=
                std::string::npos)
                ++count;
        return count;
    };
    struct StepS {
        const char* line;
        size_t lines;  // allocation lines seen after the step's allocation
    };
    const StepS steps[] = {{"trace 1", 1}, {"trace 0", 1}, {"trace 1", 2}};
    for (const StepS& step : steps) {
        EXPECT_EQ("ok", facade_.call(step.line));
        ASSERT_EQ(0u, client("allocToneGen 0").rfind("ok", 0)) << step.line;
        ASSERT_EQ(0u, client("deallocResource 0").rfind("ok", 0)) << step.line;
        // The manager's answer comes after its line.
        board_->send(manager_, dsppeer__signal(0x471D, 8));
        ASSERT_FALSE(board_->receive(0x471E).empty());
        EXPECT_TRUE(board_->dsps().waitFor([&] { return allocatedLines() >= step.lines; })) << step.line;
        EXPECT_EQ(step.lines, allocatedLines()) << step.line;
    }
}

}  // namespace
