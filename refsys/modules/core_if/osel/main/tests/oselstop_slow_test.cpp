// The layer's fatal ends: a thread name that is too long, and a thread that
// does not end within the join limit of the stop. Each aborts the program
// after the layer's 5 s wait.

#include "support/oselTestProgram.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <csignal>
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
  testpeers__send(me_, alpha_, oseltp::cmdSleep, 4 + 6, {'2', '5', '0', '0', '0'});
  program_.signal(SIGTERM);
  EXPECT_TRUE(aborted(program_.wait(abortLimitMs))) << program_.err();
  const std::string err = program_.err();
  EXPECT_NE(err.find("join timeout (15000 msec) expired\n"), std::string::npos) << err;
  EXPECT_NE(err.find("E| [OSEL] [SHDOWN] call abort() from func=osel_pthread_join_timeout()\n"), std::string::npos);
  EXPECT_EQ(program_.out().find("program completed"), std::string::npos);
}

}  // namespace
