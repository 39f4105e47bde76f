// Every module is pinged every 3 seconds, whatever its traffic.

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "ruvoProtocol.h"
#include "support/ruvoServerProcess.h"
#include "testtime.h"
#include "testwait.h"

namespace ruvoping_slow_test {

const double periodMs = 3000;
// The server counts whole seconds at the passes of its loop, which in steady
// state wakes every 10 ms: a ping goes at the first pass after its third
// second.
const double passMs = 10;
const size_t periods = 5;

TEST(RuvoPingTest, AnIdleModuleIsPingedEveryThreeSecondsWithItsReference) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto client = server.connect();
  uint32_t moduleRef = client->handshake("pinged");
  ASSERT_NE(0u, moduleRef);
  const double startMs = testtime__nowMs();
  // Taken while the server counts the same seconds.
  auto passLate = std::async(std::launch::async, [] { return testtime__wakeLateness(int(passMs), periods * periodMs); });

  std::vector<double> pings;
  const double endMs = startMs + (periods + 1) * periodMs + testwait__patienceMs;
  while (pings.size() < periods + 1 && testtime__nowMs() < endMs) {
    RuvoRawMessageS message;
    if (client->receive(message, 500) != RuvoRawResultE::ok) continue;
    const double arrivedMs = testtime__nowMs();
    ASSERT_EQ(SC_PING, message.type());
    ruvoScPingRec ping;
    ASSERT_TRUE(message.as(ping));
    EXPECT_EQ(56u, message.bytes.size());
    EXPECT_EQ(moduleRef, ping.moduleRef);
    pings.push_back(arrivedMs);
  }
  ASSERT_EQ(periods + 1, pings.size());
  const TestLatenessS late = passLate.get();
  // The module joins the count within one of the server's seconds: its
  // first ping comes a second early at most.
  EXPECT_LE(periodMs - 1000, pings[0] - startMs) << "the first ping too early";
  // Each ping leaves up to a pass after its second, and the server and the
  // test may wake late for it: the gap behind it is short by as much.
  const double earlyMs = passMs + 2 * late.mostMs;
  EXPECT_EQ("", testtime__periods(testtime__gaps(pings), periodMs, late.medianMs, earlyMs));
}

}  // namespace
