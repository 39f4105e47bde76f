// The shared main with the test program's thread list, run as a child
// process against a private kernel server: start-up order, the orderly stop.

#include "support/oselTestProgram.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace oselmain_test {

// Every stop must end well before a join limit of 15 s would abort.
const int stopLimitMs = 10000;

bool exitedWithZero(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Positions of the texts in output, in the order given; fails at the first
// text missing or out of order.
void expectInOrder(const std::string& output, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    const size_t found = output.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << text << "\n" << output;
    at = found + text.size();
  }
}

// Thread ids rise in the order of creation, but start again from the bottom
// once they pass the kernel's pid_max (32768 by default, passed many times in
// a run of the whole suite): each id follows the one before by a step
// forward, counted around pid_max, of less than half of it.
bool createdInOrder(const std::vector<int>& tids) {
  int pidMax = 32768;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  for (size_t i = 1; i < tids.size(); ++i) {
    const int step = ((tids[i] - tids[i - 1]) % pidMax + pidMax) % pidMax;
    if (step == 0 || step >= pidMax / 2) return false;
  }
  return true;
}

class OselMain : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start()) << server_.output(); }
  TestPeerServerC server_;
};

TEST_F(OselMain, StartsInOrderHoldsTheThreadsUntilTheHookHasRun) {
  OselTestProgramC program;
  ASSERT_TRUE(program.start()) << program.out() << program.err();
  ASSERT_TRUE(program.waitForOutput("[tp] tpHunterProc runs", testwait__patienceMs));
  const std::string pid = std::to_string(program.pid());
  expectInOrder(program.out(), {
      "[OSEL] oseltest configured max open files to 10000\n\n",
      "[OSEL] oseltest program started, PID: " + pid + "\n\n",
      "[OSEL] Terminate application: Press Ctrl-C or open a terminal and enter: kill " + pid + "\n\n",
      "[OSEL] oseltest start to create all threads\n\n",
      "[OSEL] oseltest all threads created\n\n",
      "[OSEL] oseltest run hook2\n\n",
      "[tp] hook2 bodies=0\n",
      "[OSEL] oseltest start threads now\n\n",
      "[tp] tp",
  });
  expectInOrder(program.err(), {"file=", "line=460\n", "E|     64bit executable - platform drz\n",
                                "E| [OSEL] oseltest start threads now\n"});
  EXPECT_EQ(program.err().find("E| [OSEL] oseltest run hook2"), std::string::npos)
      << "the error output is set by the hook";
  // The layer's threads first, then the program's, each opened under its name.
  RuvoLibEndpoint* me = testpeers__open("ctl");
  ASSERT_NE(me, nullptr);
  std::vector<int> tids;
  for (const char* name : {"osel_cleanup", "osel_alarmSrv", "tpAlphaProc", "tpBetaProc", "tpGammaProc",
                           "tpHunterProc"}) {
    const OselTaskS task = oseltest__task(program.pid(), name);
    ASSERT_NE(task.tid, -1) << name;
    tids.push_back(task.tid);
    EXPECT_NE(testpeers__hunt(me, name, testwait__patienceMs), 0u) << name;
  }
  EXPECT_TRUE(createdInOrder(tids)) << ::testing::PrintToString(tids);
  EXPECT_NE(testpeers__hunt(me, "oseltest", testwait__patienceMs), 0u) << "the main thread's process";
  program.signal(SIGTERM);
  EXPECT_TRUE(exitedWithZero(program.wait(stopLimitMs)));
}

TEST_F(OselMain, TheRamlogHoldsTheLinesOfTheModulesStartUp) {
  OselTestProgramC program;
  ASSERT_TRUE(program.start()) << program.out() << program.err();
  program.signal(SIGTERM);
  EXPECT_TRUE(exitedWithZero(program.wait(stopLimitMs)));
  // The fast-zip start finds no "/run" below the test root and makes it.
  expectInOrder(program.syslog(), {"__RAMLOG_SESSION_START__ [oseltest]\n",
                                   "### APPLICATION RAMLOG (version: R1.0, release 1)\n",
                                   "[oseltest] __GNUC__ = ", "[oseltest] __cplusplus = ",
                                   "[oseltest] fastZip: opendir( ", "/run ) failed => ENOENT - create directory\n"});
}

TEST_F(OselMain, TwoStopSignalsGiveOneOrderlyStop) {
  struct Case {
    int sig;
    const char* line;
  };
  for (const Case& c : {Case{SIGTERM, "[OSEL] oseltest received SIGTERM\n"}, Case{SIGINT, "[OSEL] oseltest received Ctrl-C\n"}}) {
    SCOPED_TRACE(c.line);
    OselTestProgramC program;
    ASSERT_TRUE(program.start()) << program.err();
    ASSERT_TRUE(program.waitForOutput("[tp] tpHunterProc runs", testwait__patienceMs));
    program.signal(c.sig);
    program.signal(c.sig);
    EXPECT_TRUE(exitedWithZero(program.wait(stopLimitMs))) << program.err();
    const std::string out = program.out();
    const std::string err = program.err();
    EXPECT_EQ(oseltest__occurrences(out, "[OSEL] oseltest received"), 1) << out;
    expectInOrder(out, {c.line, "\n[OSEL] oseltest program completed. Exiting, PID: ",
                        "[OSEL] ########  EXIT APPLICATION oseltest  ########\n\n\n"});
    // Five threads take the shutdown signal, among them one waiting in a hunt
    // without limit; the alarm server is cancelled.
    expectInOrder(err, {
        "E| [OSEL] Received process termination request\n",
        "E| [OSEL] [SHDOWN] ######## Start thread termination (6) ########\n",
        "E| [OSEL] [SHDOWN] ######## Start controled shutdown of threads\n",
        "send shutdown signal to tpHunterProc",
        "send shutdown signal to tpAlphaProc",
        "skip send shutdown signal to \"osel_alarmSrv\"",
        "send shutdown signal to osel_cleanup",
        "E| [OSEL] [SHDOWN] ######## End controled shutdown of threads (5/5)\n",
        "E| [OSEL] [SHDOWN] ######## End cancel remaining threads (1)\n",
        "E| [OSEL] [SHDOWN] ######## End join remaining threads (1)\n",
        "E| [OSEL] [SHDOWN] ######## End thread termination ########\n",
    });
    for (const char* name : {"tpAlphaProc", "tpBetaProc", "tpGammaProc", "tpHunterProc"}) {
      EXPECT_EQ(oseltest__occurrences(out, std::string("[tp] ") + name + " ended"), 1) << name;
    }
    EXPECT_EQ(out.find("tpNeverProc found"), std::string::npos);
    const std::string handlerLine = c.sig == SIGTERM ? "oseltest  262 oselmain             osel_sigHandler( SIGTERM ) "
                                                     : "oseltest  257 oselmain             osel_sigHandler( SIGINT ) ";
    EXPECT_EQ(oseltest__occurrences(program.syslog(), handlerLine), 1) << program.syslog();
  }
}

TEST_F(OselMain, StopDuringTheStartUpHookEndsWithZero) {
  OselChildOptionsS options;
  options.hookMs = 1500;
  OselTestProgramC program(options);
  program.start();
  ASSERT_TRUE(program.waitForOutput("[tp] hook2", testwait__patienceMs)) << program.err();
  program.signal(SIGTERM);
  EXPECT_TRUE(exitedWithZero(program.wait(stopLimitMs))) << program.err();
  expectInOrder(program.out(), {"[OSEL] oseltest start threads now", "[OSEL] oseltest received SIGTERM",
                                "program completed"});
}

TEST_F(OselMain, StartsWithStandardOutputClosed) {
  OselChildOptionsS options;
  options.closeStdout = true;
  OselTestProgramC program(options);
  ASSERT_TRUE(program.start()) << program.err();
  char target[64] = "";
  const std::string link = "/proc/" + std::to_string(program.pid()) + "/fd/1";
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "/dev/null");
  RuvoLibEndpoint* me = testpeers__open("ctl");
  ASSERT_NE(me, nullptr);
  EXPECT_NE(oseltest__command(me, testpeers__hunt(me, "tpAlphaProc", testwait__patienceMs), oseltp::cmdEcho), "");
  program.signal(SIGTERM);
  EXPECT_TRUE(exitedWithZero(program.wait(stopLimitMs))) << program.err();
  EXPECT_NE(program.err().find("E| [OSEL] oseltest program completed"), std::string::npos);
}

}  // namespace
