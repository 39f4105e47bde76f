// Connections the server cannot watch or cannot take are dropped; it goes on
// serving the others and does not spin.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "support/ruvoServerProcess.h"

namespace ruvodescriptors_test {

void raiseOwnFileLimit(rlim_t limit) {
  rlimit own{limit, limit};
  ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &own));
}

// User and system time of the process in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

struct FloodCase {
  const char* what;
  unsigned long serverFileLimit;
  int connections;
};

TEST(RuvoDescriptorsTest, ConnectionsBeyondWhatTheServerCanHoldAreDroppedWhileOthersAreServed) {
  raiseOwnFileLimit(4096);
  for (FloodCase c : {FloodCase{"descriptors past the select sets", 1400, 1100},
                      FloodCase{"no descriptor left", 64, 120}}) {
    SCOPED_TRACE(c.what);
    RuvoServerOptionsS options;
    options.fileLimit = c.serverFileLimit;
    RuvoServerProcessC server(options);
    ASSERT_TRUE(server.start());
    auto served = server.connect();
    ASSERT_NE(0u, served->handshake("served"));

    std::vector<std::unique_ptr<RuvoRawClientC>> flood;
    for (int i = 0; i < c.connections; ++i) {
      if (auto client = server.connect()) flood.push_back(std::move(client));
    }
    // The last ones came when the server could hold no more.
    ASSERT_GT(flood.size(), 20u);
    for (size_t i = flood.size() - 20; i < flood.size(); ++i) {
      RuvoRawMessageS message;
      EXPECT_EQ(RuvoRawResultE::closed, flood[i]->receive(message, testwait__patienceMs)) << i;
    }

    long before = cpuTicks(server.pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long spent = cpuTicks(server.pid()) - before;
    EXPECT_LT(spent, sysconf(_SC_CLK_TCK) / 4) << "the server spins";

    EXPECT_NE(0u, served->openProcess("stillServed"));
    EXPECT_TRUE(server.alive());
  }
}

}  // namespace
