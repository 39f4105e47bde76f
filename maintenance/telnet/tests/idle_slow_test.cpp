// A client that connects and never completes the login is closed after
// 60 s, so it cannot hold the port's one session.

#include "support/telnetTestSupport.h"

#include <unistd.h>

#include <chrono>

namespace idle_slow_test {

using TelnetIdle = TelnetTest;

TEST_F(TelnetIdle, AnUnfinishedLoginIsClosedAfterSixtySeconds) {
  const int client = connectClient();
  ASSERT_GE(client, 0);
  const auto connected = std::chrono::steady_clock::now();
  tlntest__write(client, tlntest__bytes({255, 253, 1}));
  readUntil(client, "Username: ");
  tlntest__write(client, "adm");
  // readUntil ends when the connection closes.
  readUntil(client, "", 70000);
  const auto waited =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - connected).count();
  EXPECT_GE(waited, 59);
  EXPECT_LT(waited, 69);
  EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
  EXPECT_TRUE(acm_.received(0xAA31).empty());
  // The port serves the next client.
  EXPECT_TRUE(pumpUntil([&] { return bridge_.tcpPort(1077, 0) != 0; }));
  close(client);
}

}  // namespace
