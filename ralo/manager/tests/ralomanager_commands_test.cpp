// The manager's commands and its debug console.

#include "support/raloproxy.h"

#include "RaloCtrlC.h"
#include "RaloCtrlWManC.h"
#include "RaloFileC.h"
#include "RaloXOsConC.h"
#include "raloTestSupport.h"
#include "srtppeer.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ralomanager_commands_test {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { raloproxy__start(); }
};

TEST_F(CommandTest, OpenAndCloseInARowAreEachAnsweredBeforeTheEndpointReconciles) {
    PartyC a;
    raloproxy__alloc(400, 1);
    ASSERT_EQ(raloproxy__open(false, 400, 1, raloproxy__freePort(), a), 0);
    ASSERT_EQ(RaloCtrlC::IpCloseOneWay(0x1234, false, 400, 1), 0);
    const RaloCtrlCmdBufS opened = raloproxy__answer(RaloCtrlCmdMan2IpOpenOneWay);
    const RaloCtrlCmdBufS closed = raloproxy__answer(RaloCtrlCmdMan2IpCloseOneWay);
    EXPECT_EQ(raloproxy__word(opened, 8), 0u);
    EXPECT_EQ(raloproxy__word(closed, 8), 0u);
    EXPECT_EQ(raloproxy__word(closed, 12), 0x1234u);
    EXPECT_EQ(raloproxy__word(closed, 16), 400u);
    raloproxy__free(400, 1);
    // An endpoint that does not exist: result 1, answered all the same.
    ASSERT_EQ(RaloCtrlC::IpCloseOneWay(0x1234, true, 400, 1), 0);
    EXPECT_EQ(raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2IpCloseOneWay), 8), 1u);
}

TEST_F(CommandTest, ConnectWithSourceEqualToDestinationGivesResultOne) {
    raloproxy__alloc(401, 1);
    raloproxy__connect(true, true, 401, 1, 401, 1, 1);
    raloproxy__connect(true, false, 401, 1, 401, 2, 1);
    raloproxy__free(401, 1);
}

// Keeps every relay worker in a signal handler until released, so that
// their answers stay out meanwhile.
class WorkersHeldC {
public:
    WorkersHeldC() {
        EXPECT_EQ(pipe(gate_), 0);
        gateIn = gate_[0];
        struct sigaction action {};
        action.sa_handler = hold;
        sigaction(SIGUSR2, &action, &previous_);
        for (int task : ralotest__threadIds("RaloThr__")) {
            syscall(SYS_tgkill, getpid(), task, SIGUSR2);
            ++count_;
        }
        testwait__until([this] { return held.load() >= count_; }, testwait__patienceMs);
        EXPECT_GT(count_, 0);
        EXPECT_EQ(held.load(), count_);
    }
    ~WorkersHeldC() {
        release();
        sigaction(SIGUSR2, &previous_, nullptr);
        close(gate_[0]);
        close(gate_[1]);
    }
    void release() {
        for (; count_ > 0; --count_) EXPECT_EQ(::write(gate_[1], "x", 1), 1);
        testwait__until([] { return held.load() == 0; }, testwait__patienceMs);
    }

private:
    static void hold(int) {
        held.fetch_add(1);
        char byte;
        while (read(gateIn, &byte, 1) < 0 && errno == EINTR) {
        }
        held.fetch_sub(1);
    }

    static std::atomic<int> held;
    static int gateIn;
    int gate_[2] = {-1, -1};
    int count_ = 0;
    struct sigaction previous_ {};
};

std::atomic<int> WorkersHeldC::held{0};
int WorkersHeldC::gateIn = -1;

// The next answer, or none when nothing came within the time.
bool answerWithin(int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        unsigned requester = 0;
        unsigned length = RaloCtrlC::pollOnce;
        if (RaloCtrlC::recvCmds(&requester, &length) != nullptr) return true;
        usleep(10000);
    }
    return false;
}

TEST_F(CommandTest, ACommandWaitsInTheSocketWhileAStopAnswerIsOutstanding) {
    PartyC a;
    ralotest__clearTraces();
    raloproxy__alloc(403, 1);
    raloproxy__openChecked(false, 403, 1, raloproxy__freePort(), a);
    ASSERT_EQ(raloproxy__waitTraces("ret  SocketRecvStart", 1), 1);
    {
        WorkersHeldC workers;
        // The free is answered at once; its stop record waits for the worker.
        raloproxy__free(403, 1);
        ASSERT_EQ(RaloCtrlC::AllocateEndPoint(0x1234, 403, 2), 0);
        EXPECT_FALSE(answerWithin(500));
        EXPECT_EQ(ralotest__countTraces("EndPointAlloc PortRef=403,Channel=2"), 0);
        workers.release();
        EXPECT_EQ(raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2EndPointAlloc), 8), 1u);
    }
    EXPECT_EQ(ralotest__countTraces("ret  SocketRecvStop"), 1);
    raloproxy__free(403, 2);
}

TEST_F(CommandTest, RaisedReReadCounterMakesTheNextCommandTakeChangedIniValues) {
    const RaloTestRoot& root = raloproxy__start();
    const int before = RaloFileC::readIniFileWithNatHoleOpener();
    const int changed = before == 1 ? 2 : 1;
    ralotest__writeFile(root.iniFile(), "iniFileVersion = 2\ntokenA = raloBits1:1\nwithNatHoleOpener = " +
                                            std::to_string(changed) + "\n");
    ASSERT_EQ(RaloCtrlC::HeartBeat(0, 1), 0);
    raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
    EXPECT_EQ(RaloFileC::readIniFileWithNatHoleOpener(), before);
    RaloCtrlWManC__readIniFile.fetch_add(1);
    ASSERT_EQ(RaloCtrlC::HeartBeat(0, 2), 0);
    raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
    EXPECT_EQ(RaloFileC::readIniFileWithNatHoleOpener(), changed);
}

TEST_F(CommandTest, NatShotsFromTheSecondSilentHeartbeatOnNoneInModeZero) {
    const RaloTestRoot& root = raloproxy__start();
    RaloCallS call(402);
    call.connectBoth();
    const auto heartBeat = [](unsigned count) {
        ASSERT_EQ(RaloCtrlC::HeartBeat(0, count), 0);
        raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
    };
    heartBeat(1001);
    EXPECT_TRUE(call.b.receive(300).empty());
    for (unsigned count = 1002; count < 1004; ++count) {
        heartBeat(count);
        EXPECT_FALSE(call.b.receive().empty()) << count;
        EXPECT_TRUE(call.b.receive(100).empty()) << count;
    }
    ralotest__writeFile(root.iniFile(), "iniFileVersion = 2\ntokenA = raloBits1:1\nwithNatHoleOpener = 0\n");
    RaloCtrlWManC__readIniFile.fetch_add(1);
    call.a.drain();
    heartBeat(1004);
    heartBeat(1005);
    EXPECT_TRUE(call.b.receive(300).empty());
    EXPECT_TRUE(call.a.receive(0).empty());
    ralotest__writeFile(root.iniFile(), "iniFileVersion = 2\ntokenA = raloBits1:1\n");
    RaloCtrlWManC__readIniFile.fetch_add(1);
    call.freeBoth();
}

// In a child, since the proxy stays shut down: 0 when everything went as
// it should, else the number of the step that failed.
int shutDownSteps() {
    raloproxy__start();
    RaloCallS call(600);
    call.connectBoth();
    if (!raloproxy__relays(call.a, call.localA, call.b, 1)) return 1;
    if (ralotest__threadIds("RaloThr__").empty()) return 2;
    if (RaloCtrlC::ShutDown() != 0) return 3;
    raloproxy__answer(RaloCtrlCmdMan2ShutDown);
    call.a.sendTo(call.localA, srtpPeerRtpPacket(1, 2, 2, {1, 2, 3}));
    if (!call.b.receive(300).empty()) return 4;
    // No endpoint any more, and none to be had.
    if (RaloCtrlC::FreeEndPoint(0x1234, 600, 1) != 0) return 5;
    if (raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2EndPointFree), 8) != 0) return 5;
    if (RaloCtrlC::AllocateEndPoint(0x1234, 600, 3) != 0) return 6;
    if (raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2EndPointAlloc), 8) != 0) return 6;
    // The next heartbeat ends every worker, whose units are all free again.
    if (RaloCtrlC::HeartBeat(0, 1) != 0) return 7;
    raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
    if (!ralotest__threadsGone("RaloThr__", 30000)) return 8;
    // The manager goes on answering.
    if (RaloCtrlC::HeartBeat(0, 2) != 0) return 9;
    raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
    return 0;
}

TEST(ShutDownDeathTest, ClosesEveryEndpointRefusesNewOnesAndEndsTheWorkersAtTheNextHeartbeat) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(shutDownSteps()), ::testing::ExitedWithCode(0), "");
}

// The console: lines written into nPipeIn, answers read from nPipeOut.
class ConsoleC {
public:
    explicit ConsoleC(const std::string& dir) : dir_(dir) {
        for (int waited = 0; waited < 5000 && !(ralotest__exists(dir + "/nPipeIn") && ralotest__exists(dir + "/nPipeOut"));
             waited += 10)
            usleep(10000);
        out_ = std::fopen((dir + "/nPipeOut").c_str(), "r");
        openIn();
    }
    ~ConsoleC() {
        if (in_ >= 0) close(in_);
        if (out_ != nullptr) std::fclose(out_);
    }
    void openIn() { in_ = open((dir_ + "/nPipeIn").c_str(), O_WRONLY); }
    void reopenIn() {
        // Let the read thread close its end first, so the open meets its
        // next reader.
        usleep(200000);
        close(in_);
        openIn();
    }
    void write(const std::string& line) { ASSERT_EQ(::write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size())); }
    std::string readLine() {
        char line[4200];
        if (out_ == nullptr || std::fgets(line, sizeof line, out_) == nullptr) return "";
        return line;
    }
    // The lines up to and including the first that holds the part.
    std::vector<std::string> readUntil(const std::string& part) {
        std::vector<std::string> lines;
        for (int i = 0; i < 200; ++i) {
            lines.push_back(readLine());
            if (lines.back().find(part) != std::string::npos || lines.back().empty()) break;
        }
        return lines;
    }

private:
    std::string dir_;
    FILE* out_ = nullptr;
    int in_ = -1;
};

TEST_F(CommandTest, ConsoleAnswersThreadListingAndSurvivesClosepipe) {
    const RaloTestRoot& root = raloproxy__start();
    ConsoleC console(root.raloDir());
    const auto holds = [](const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    };
    console.write("ts\n");
    EXPECT_EQ(console.readLine(), "input from console: >>ts<<\n");
    // Trailing spaces go; the listing of the first line comes before.
    console.write("ts   \n");
    std::vector<std::string> lines = console.readUntil(">>ts<<");
    EXPECT_EQ(lines.back(), "input from console: >>ts<<\n");
    EXPECT_TRUE(holds(lines, "RaloMan__010"));
    console.write("closepipe\n");
    console.reopenIn();
    console.write("mem\n");
    lines = console.readUntil(">>mem<<");
    EXPECT_TRUE(holds(lines, "RaloMan__010"));
    // closepipe never reaches the manager.
    EXPECT_FALSE(holds(lines, "closepipe"));
    EXPECT_EQ(lines.back(), "input from console: >>mem<<\n");

    struct stat status {};
    ASSERT_EQ(stat(RaloFileC::getC2FileNam(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0744u);
    EXPECT_EQ(ralotest__readFile(RaloFileC::getC2FileNam()).rfind("#!/bin/bash\n", 0), 0u);
}

TEST(ConsolePipeTest, OnlyAPrivateFifoOfOursIsTaken) {
    RaloTestRoot root;
    const std::string path = root.raloDir() + "/pipe";
    struct RowS {
        const char* name;
        int (*make)(const char* path);
        int expected;
    };
    const RowS rows[] = {
        {"missing", [](const char*) { return 0; }, 0},
        {"own fifo 0600", [](const char* p) { return mkfifo(p, 0600); }, 0},
        {"fifo open to others", [](const char* p) { return mkfifo(p, 0600) | chmod(p, 0666); }, -1},
        {"fifo of another user", [](const char* p) { return mkfifo(p, 0600) | chown(p, 4321, 4321); }, -1},
        {"regular file", [](const char* p) { return close(open(p, O_CREAT | O_WRONLY, 0600)); }, -1},
        {"symbolic link to a fifo",
         [](const char* p) { return mkfifo((std::string(p) + "x").c_str(), 0600) | symlink((std::string(p) + "x").c_str(), p); },
         -1},
    };
    for (const RowS& row : rows) {
        SCOPED_TRACE(row.name);
        unlink(path.c_str());
        unlink((path + "x").c_str());
        ASSERT_EQ(row.make(path.c_str()), 0);
        EXPECT_EQ(RaloXOsConC::createNamedPipeFile(path.c_str()), row.expected);
    }
}

}  // namespace
