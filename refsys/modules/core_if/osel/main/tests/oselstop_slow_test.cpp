// The layer's fatal ends: a thread name that is too long, and a thread that
// does not end within the join limit of the stop. Each aborts the program
// after the layer's 5 s wait.

#include "support/oselTestProgram.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testtime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <sys/wait.h>

namespace oselstop_slow_test {

const int abortLimitMs = 30000;

bool aborted(int status) { return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT; }

using OselFatal = OselRunningProgramTest;

TEST_F(OselFatal, ThreadNameOf127CharactersIsTaken128EndTheProgram) {
  const std::string longest(127, 'd');
  EXPECT_NE(oseltest__command(me_, alpha_, oseltp::cmdCreate, longest), "tid=0");
  EXPECT_NE(oseltest__task(program_.pid(), longest).tid, -1);
  testpeers__send(me_, alpha_, oseltp::cmdCreate, 4 + 129, std::vector<uint8_t>(128, 'd'));
  EXPECT_TRUE(aborted(program_.wait(abortLimitMs))) << program_.err();
  EXPECT_NE(program_.out().find("[OSEL] ERROR: Thread name is too long, length = 129, max allowed length = 128\n"),
            std::string::npos);
  EXPECT_NE(program_.err().find("E| [OSEL] [SHDOWN] call abort() from func=osel_createThread()\n"), std::string::npos);
}

TEST_F(OselFatal, ThreadThatOutlastsTheJoinLimitAbortsTheStop) {
  const double joinLimitMs = 15000, abortWaitMs = 5000, pollMs = 20;
  testpeers__send(me_, alpha_, oseltp::cmdSleep, 4 + 6, {'2', '5', '0', '0', '0'});
  auto lateness = std::async(std::launch::async,
                             [&] { return testtime__wakeLateness(int(pollMs), joinLimitMs + abortWaitMs); });
  const double stopMs = testtime__nowMs();
  program_.signal(SIGTERM);
  // Each line as this thread sees it, by looks pollMs apart; the abort itself
  // comes after a sync of the file systems, which is not timed.
  ASSERT_TRUE(program_.waitForOutput("join timeout (15000 msec) expired\n", testwait__patienceMs));
  const double expiredMs = testtime__nowMs() - stopMs;
  ASSERT_TRUE(program_.waitForOutput("call abort() now", testwait__patienceMs));
  const double abortNowMs = testtime__nowMs() - stopMs;
  const double lateMs = lateness.get().mostMs + pollMs;
  // The join begins after the stop's signal; the wait after the join limit,
  // which may have been seen a look late.
  EXPECT_EQ("", testtime__once(expiredMs, joinLimitMs, lateMs));
  EXPECT_EQ("", testtime__once(abortNowMs, joinLimitMs + abortWaitMs, 2 * lateMs));
  EXPECT_EQ("", testtime__once(abortNowMs - expiredMs, abortWaitMs, lateMs, lateMs));
  EXPECT_TRUE(aborted(program_.wait(abortLimitMs))) << program_.err();
  const std::string err = program_.err();
  EXPECT_NE(err.find("join timeout (15000 msec) expired\n"), std::string::npos) << err;
  EXPECT_NE(err.find("E| [OSEL] [SHDOWN] call abort() from func=osel_pthread_join_timeout()\n"), std::string::npos);
  EXPECT_EQ(program_.out().find("program completed"), std::string::npos);
}

}  // namespace
