// The process base classes and the facades end to end: the facade test
// program's two watchdog processes against a private kernel server, with
// test peers playing the start-up controller, the watchdog, the error
// process, the system manager, the node supervision and a target process.

#include "facadeprogram/oselfacadeprotocol.h"

#include "support/oselFacadeTestProgram.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "ruvolibbuffer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace osfacade_main_test {

using namespace fptest;

const int stopLimitMs = 10000;

class FacadeMain : public FacadeTestBase {};

TEST_F(FacadeMain, StartUpHandshakeSupervisionAndRamlogLines)
{
    // A signal sent before the start-up signal waits for the main loop.
    ASSERT_EQ(0, testpeers__send(me_, procs_[1], 0x4712, 8));
    const std::vector<uint8_t> confirm = startUp(procs_[0], 1);
    ASSERT_EQ(12u, confirm.size());
    EXPECT_EQ(sigStartUpConfirm, at<uint32_t>(confirm, 0));
    EXPECT_EQ(1u, ntohl(at<uint32_t>(confirm, 8))) << "the buffer goes back as it came";
    ASSERT_EQ(12u, startUp(procs_[1], 7).size());

    ASSERT_TRUE(capture_.waitFor(0x1C03, 2));
    std::vector<uint32_t> priorities;
    for (const auto& request : capture_.of(0x1C03)) {
        EXPECT_EQ(24u, request.size());
        EXPECT_EQ(1, request[8]) << "a direct request";
        priorities.push_back(ntohl(at<uint32_t>(request, 20)));
    }
    std::sort(priorities.begin(), priorities.end());
    EXPECT_EQ((std::vector<uint32_t>{6, 7}), priorities);

    ASSERT_TRUE(capture_.waitFor(sigErrorReport, 1)) << "the early signal reaches the main loop";
    EXPECT_EQ(0x4712u, at<uint32_t>(capture_.of(sigErrorReport)[0], 16));
    EXPECT_TRUE(capture_.of(0x9E03).empty()) << "no node question without a send by node";

    ASSERT_TRUE(eventually([&] { return program_.ramlog().find("fpBetaProc enter mainLoop()") != std::string::npos; }));
    const std::string ramlog = program_.ramlog();
    size_t position = 0;
    for (const std::string line : {
             "__RAMLOG_SESSION_START__ [fcdtest]",
             "[fcdtest] PRC: ---> fpAlphaProc (UserMode) wait for start up\n",
             "[fcdtest] PRC:      fpAlphaProc start init()\n",
             "[fcdtest] PRC:      fpAlphaProc end init()\n",
             "[fcdtest] PRC:      fpAlphaProc WDog Supervision requested for this process()\n",
             "[fcdtest] PRC:      fpAlphaProc start prelude()\n",
             "[fcdtest] PRC:      fpAlphaProc end prelude()\n",
             "[fcdtest] PRC: <--- fpAlphaProc enter mainLoop()\n",
         }) {
        const size_t found = ramlog.find(line, position);
        ASSERT_NE(found, std::string::npos) << line << "\n" << ramlog;
        position = found;
    }
}

TEST_F(FacadeMain, WatchdogFamilyIsAnsweredOtherSignalsAreReported)
{
    startAll();
    // A check that asks for the priority, and one that does not.
    std::vector<uint8_t> check(12, 0);  // bytes 4-15
    check[10 - 4] = 1;
    memcpy(check.data() + 12 - 4, "\xAA\xBB\xCC\xDD", 4);
    ASSERT_EQ(0, testpeers__send(me_, procs_[0], 0x1C07, 16, check));
    ASSERT_TRUE(capture_.waitFor(0x1C08, 1));
    check[10 - 4] = 0;
    ASSERT_EQ(0, testpeers__send(me_, procs_[1], 0x1C07, 16, check));
    ASSERT_TRUE(capture_.waitFor(0x1C08, 2));
    const auto confirms = capture_.of(0x1C08);
    EXPECT_EQ(6u, ntohl(at<uint32_t>(confirms[0], 12))) << "alpha's priority";
    EXPECT_EQ(0xDDCCBBAAu, at<uint32_t>(confirms[1], 12)) << "bytes as received";

    // Operation 3 comes back unchanged to its sender.
    const std::vector<uint8_t> echoed{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(0, testpeers__send(me_, procs_[0], 0x1C03, 12, echoed));
    const std::vector<uint8_t> back = received(0x1C03, testwait__patienceMs);
    ASSERT_EQ(12u, back.size());
    EXPECT_EQ(echoed, payloadOf(back));

    // Another operation of the family: 'E'/13; another family: 'E'/12.
    ASSERT_EQ(0, testpeers__send(me_, procs_[0], 0x1C05, 8));
    ASSERT_EQ(0, testpeers__send(me_, procs_[1], 0x4711, 8));
    ASSERT_TRUE(capture_.waitFor(sigErrorReport, 2));
    auto reports = capture_.of(sigErrorReport);
    ASSERT_EQ(2u, reports.size());
    // The two processes report side by side: order them by code.
    std::sort(reports.begin(), reports.end(),
              [](const auto& a, const auto& b) { return at<uint16_t>(a, 12) < at<uint16_t>(b, 12); });
    const std::vector<uint8_t>& unexpected = reports[0];
    const std::vector<uint8_t>& confirmFailed = reports[1];
    EXPECT_EQ(13u, at<uint16_t>(confirmFailed, 12));
    EXPECT_EQ(0u, at<uint32_t>(confirmFailed, 16));

    ASSERT_EQ(352u, unexpected.size());
    EXPECT_EQ(sigErrorReport, at<uint32_t>(unexpected, 0));
    EXPECT_EQ(uint32_t('E'), at<uint32_t>(unexpected, 8));
    EXPECT_EQ(12u, at<uint16_t>(unexpected, 12));
    EXPECT_EQ(0x4711u, at<uint32_t>(unexpected, 16));
    EXPECT_NE(0u, at<uint32_t>(unexpected, 20)) << "the sender's thread id";
    const uint32_t ownTid = at<uint32_t>(unexpected, 24);
    EXPECT_NE(0u, ownTid);
    EXPECT_EQ(ownTid, at<uint32_t>(unexpected, 328)) << "reported by the process itself";
    EXPECT_NE(0u, at<uint64_t>(unexpected, 32)) << "first call chain";
    EXPECT_NE(0u, at<uint64_t>(unexpected, 168)) << "second call chain";
    EXPECT_EQ(2u, unexpected[160]);
    EXPECT_EQ(0xFFFFu, at<uint16_t>(unexpected, 162));
    EXPECT_EQ(std::string("fcdt"), std::string(reinterpret_cast<const char*>(unexpected.data()) + 332));
    EXPECT_EQ(0u, unexpected[336]);
    for (size_t offset : {340, 344, 348}) EXPECT_EQ(0u, at<uint32_t>(unexpected, offset)) << offset;
}

TEST_F(FacadeMain, SendsByTableEntryAndByNode)
{
    startAll();
    struct Case {
        uint32_t cmd;
        const char* argument;
        const char* result;
        size_t targetCount;  // maSynProc's receipts afterwards
    };
    const Case cases[] = {
        {fp::cmdSendByEntry, "13", "sent=1", 1},
        {fp::cmdSendByNode, "0 13", "sent=1", 2},      // own node 0: the plain name
        {fp::cmdSendByNode, "51 13", "sent=0", 2},     // never in the list
        {fp::cmdSendByNode, "4 13", "sent=0", 2},      // not active
        {fp::cmdSendByNodeName, "nodeX 13", "sent=0", 2},  // no link of that name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, command(procs_[0], c.cmd, c.argument)) << c.argument;
        EXPECT_TRUE(capture_.waitFor(fp::sentSignal, c.targetCount)) << c.argument;
        EXPECT_EQ(c.targetCount, capture_.of(fp::sentSignal).size()) << c.argument;
    }
    EXPECT_EQ(1u, capture_.of(0x9E03).size()) << "the own node is asked once";
}

TEST_F(FacadeMain, NodeListFollowsTheNodeEvents)
{
    startAll();
    struct Step {
        uint32_t sigNo;
        uint16_t node;
        uint8_t byte;
        const char* name;
        const char* info;  // of the node afterwards
    };
    const Step steps[] = {
        {sigNodeAdded, 3, 1, "nodeB", "exists=1 active=1 pending=0 name=nodeB"},
        {sigNodeState, 3, 0, "", "exists=1 active=0 pending=0 name=nodeB"},
        {sigNodeState, 3, 1, "", "exists=1 active=1 pending=2 name=nodeB"},
        {sigNodeRemoved, 3, 0, "", "exists=0 active=0 pending=0 name=-"},
        {sigNodeState, 7, 1, "", "exists=0 active=0 pending=1 name=-"},
        {sigNodeAdded, 7, 0, "nodeC", "exists=1 active=0 pending=1 name=nodeC"},
        {sigNodeAdded, 60, 1, "far", "exists=0 active=0 pending=4 name=-"},
    };
    for (const Step& step : steps) {
        sendNodeEvent(step.sigNo, step.node, step.byte, step.name);
        EXPECT_EQ(step.info, command(procs_[0], fp::cmdNodeInfo, std::to_string(step.node)))
            << std::hex << step.sigNo << " node " << std::dec << step.node;
    }
    EXPECT_EQ("exists=1 active=1 pending=0 name=", command(procs_[0], fp::cmdNodeInfo, "0")) << "node 0 from the start";
    EXPECT_TRUE(capture_.of(sigErrorReport).empty()) << "the observer took every event";
    const std::string ramlog = program_.ramlog();
    EXPECT_NE(ramlog.find("New node added: 3, nodeB\n"), std::string::npos) << ramlog;
    EXPECT_NE(ramlog.find("Node 3 state changed to: Inactive\n"), std::string::npos);
    EXPECT_NE(ramlog.find("Node 3 removed\n"), std::string::npos);
}

TEST_F(FacadeMain, ProcessIdentifiersAndTypes)
{
    startAll();
    EXPECT_EQ("created=1", command(procs_[0], fp::cmdCreate, "fpDynamicProc"));
    struct Case {
        const char* name;  // hunted by fpAlphaProc
        const char* info;
    };
    const Case cases[] = {
        {"fpAlphaProc", "undef=0 same=1 type=1"},    // itself
        {"fpBetaProc", "undef=0 same=0 type=1"},     // a static thread of the program
        {"fpDynamicProc", "undef=0 same=0 type=1"},  // a dynamic one, running without a further start
        {"maSynProc", "undef=0 same=0 type=5"},      // another program's process: a phantom thread
        {"fpNoSuchProc", "undef=1 same=0 type=0"},   // not found: id 0
    };
    for (const Case& c : cases) EXPECT_EQ(c.info, command(procs_[0], fp::cmdProcess, c.name)) << c.name;
}

TEST_F(FacadeMain, OseTimeCountsFromTheProgramStart)
{
    // The program has run since before the test's body, not since before its launch.
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    startAll();
    const auto asked = std::chrono::steady_clock::now();
    const std::string answer = command(procs_[0], fp::cmdOseTime, "");
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_EQ(0u, answer.rfind("ose=", 0)) << answer;
    const unsigned long ose = std::stoul(answer.substr(4));
    const auto ms = [](std::chrono::steady_clock::duration d) {
        return static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    EXPECT_GE(ose, ms(asked - started));
    EXPECT_LE(ose, ms(answered - program_.launched()) + 1);
}

TEST_F(FacadeMain, SigtermStopsTheProgramInOrder)
{
    startAll();
    program_.signal(SIGTERM);
    const int status = program_.wait(stopLimitMs);
    ASSERT_NE(-1, status) << program_.out();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_.out();
    const std::string out = program_.out();
    const size_t received = out.find("[OSEL] fcdtest received SIGTERM");
    ASSERT_NE(received, std::string::npos) << out;
    EXPECT_NE(out.find("[OSEL] fcdtest program completed. Exiting", received), std::string::npos) << out;
}

}  // namespace
