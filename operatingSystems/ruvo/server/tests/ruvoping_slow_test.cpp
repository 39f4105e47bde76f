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
// The server counts whole seconds at the passes of its loop, each a wait of
// up to a second: a ping comes at the first pass after its third second, so
// one may follow the one before by a pass less, and the first one comes up
// to a pass early after the connection.
const double passMs = 1000;
const size_t periods = 5;

TEST(RuvoPingTest, AnIdleModuleIsPingedEveryThreeSecondsWithItsReference) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto client = server.connect();
  uint32_t moduleRef = client->handshake("pinged");
  ASSERT_NE(0u, moduleRef);
  const double startMs = testtime__nowMs();
  // How late the same waits of a second end on this machine: taken by a
  // thread of the test while the server counts the same seconds.
  auto passLate = std::async(std::launch::async, [] {
    return testtime__sleepLateness(int(passMs), int(periods * periodMs / passMs));
  });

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
  const double periodLateMs = periodMs / passMs * passLate.get();
  EXPECT_LE(periodMs - passMs, pings[0] - startMs) << "the first ping too early";
  const std::vector<double> gaps = testtime__gaps(pings);
  EXPECT_EQ("", testtime__periods(gaps, periodMs, periodLateMs, passMs));
}

}  // namespace
