// Every module is pinged every 3 seconds, whatever its traffic.

#include <gtest/gtest.h>

#include <chrono>

#include "ruvoProtocol.h"
#include "support/ruvoServerProcess.h"
#include "testwait.h"

namespace ruvoping_slow_test {

TEST(RuvoPingTest, AnIdleModuleIsPingedEveryThreeSecondsWithItsReference) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto client = server.connect();
  uint32_t moduleRef = client->handshake("pinged");
  ASSERT_NE(0u, moduleRef);

  std::vector<std::chrono::steady_clock::time_point> pings;
  auto start = std::chrono::steady_clock::now();
  auto end = start + std::chrono::milliseconds(testwait__patienceMs);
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
  auto ms = [](std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
  };
  // The server counts whole seconds, so the first may come up to one early;
  // a loaded machine may deliver any of them seconds late.
  const long periodMs = 3000, countedMs = 1000, slackMs = 3000;
  for (size_t i = 0; i < pings.size(); ++i) {
    EXPECT_GE(ms(start, pings[i]), long(i + 1) * periodMs - countedMs) << "ping " << i << " too early";
    const long gap = ms(i == 0 ? start : pings[i - 1], pings[i]);
    EXPECT_LE(gap, periodMs + slackMs) << "ping " << i << " " << gap - periodMs << " ms late";
  }
}

}  // namespace
