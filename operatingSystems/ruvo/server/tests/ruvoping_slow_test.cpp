// Every module is pinged every 3 seconds, whatever its traffic.

#include <gtest/gtest.h>

#include <chrono>

#include "ruvoProtocol.h"
#include "support/ruvoServerProcess.h"

namespace ruvoping_slow_test {

TEST(RuvoPingTest, AnIdleModuleIsPingedEveryThreeSecondsWithItsReference) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto client = server.connect();
  uint32_t moduleRef = client->handshake("pinged");
  ASSERT_NE(0u, moduleRef);

  std::vector<std::chrono::steady_clock::time_point> pings;
  auto start = std::chrono::steady_clock::now();
  auto end = start + std::chrono::milliseconds(10000);
  while (pings.size() < 3 && std::chrono::steady_clock::now() < end) {
    RuvoRawMessageS message;
    if (client->receive(message, 500) != RuvoRawResultE::ok) continue;
    ASSERT_EQ(SC_PING, message.type());
    ruvoScPingRec ping;
    ASSERT_TRUE(message.as(ping));
    EXPECT_EQ(56u, message.bytes.size());
    EXPECT_EQ(moduleRef, ping.moduleRef);
    pings.push_back(std::chrono::steady_clock::now());
  }
  ASSERT_EQ(3u, pings.size());
  EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(pings[0] - start).count(), 3300);
  for (size_t i = 1; i < pings.size(); ++i) {
    auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(pings[i] - pings[i - 1]).count();
    EXPECT_NEAR(3000, gap, 300);
  }
}

}  // namespace
