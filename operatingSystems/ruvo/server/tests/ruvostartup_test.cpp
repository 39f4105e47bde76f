// Start-up of the real server: its descriptors and its scheduling.

#include <gtest/gtest.h>

#include <csignal>
#include <sched.h>
#include <unistd.h>

#include <string>

#include "support/ruvoServerProcess.h"
#include "testchild.h"

namespace ruvostartup_test {

TEST(RuvoStartupTest, ClosedStandardDescriptorsAreOpenedOnDevNullSoNoSocketTakesThem) {
  RuvoServerOptionsS options;
  options.closedStandardDescriptors = true;
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  for (int fd = 0; fd <= 2; ++fd) {
    char target[256] = {};
    std::string link = "/proc/" + std::to_string(server.pid()) + "/fd/" + std::to_string(fd);
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << fd;
    EXPECT_STREQ("/dev/null", target) << fd;
  }
  EXPECT_NE(0u, server.connect()->handshake("served"));
}

TEST(RuvoStartupTest, TheServerRunsFirstInFirstOutAtItsBuiltInPriority) {
  RuvoServerOptionsS options;
  options.realTime = true;
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  EXPECT_EQ(SCHED_FIFO, sched_getscheduler(server.pid()));
  sched_param param{};
  ASSERT_EQ(0, sched_getparam(server.pid(), &param));
  EXPECT_EQ(91, param.sched_priority);
}

TEST(RuvoStartupTest, TheServerOfATestProgramEndsWithIt) {
  RuvoServerProcessC server;  // started by the other parent; here it only cleans up
  const std::vector<pid_t> children = testchild__childrenOfAKilledParent([&server] {
    return server.start() ? std::vector<pid_t>{server.pid()} : std::vector<pid_t>{};
  });
  ASSERT_EQ(children.size(), 1u);
  if (!testchild__endsWithin(children[0], 5000)) {
    ADD_FAILURE() << "the server outlived the test program";
    kill(children[0], SIGKILL);
  }
}

}  // namespace
