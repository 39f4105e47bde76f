// A server that accepts the connection but never sends its environment: the
// open waiting for its answer is woken with 502 once the silence before the
// environment (24 seconds) and one second more are over, whatever limit is
// configured for the silence after it.

#include "ruvolib.h"

#include "support/fakeserver.h"
#include "testpeersserver.h"
#include "testtime.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <utility>

namespace ruvolibsilentopen_slow_test {

// Counted in waits of a second.
const int silentSeconds = 25;
// The limit after the environment; it must not shorten the one before it.
const uint32_t limitAfterEnvSec = 1;

TEST(RuvolibSilentOpen, ServerSilentBeforeItsEnvironmentWakesTheOpenAfter25Seconds) {
  TestPeerConfigC config(TestPeerConfigS{false, limitAfterEnvSec, 0});
  FakeServerC server(config.udsPath());
  config.useInThisProcess();
  // The silence starts once the library has connected, after this.
  const double startMs = testtime__nowMs();
  auto done = std::async(std::launch::async, [] {
    errno = 0;
    RuvoLibEndpoint* me = ruvo__open("neverAnswered", 0, 0);
    return std::make_pair(me == nullptr ? errno : 0, testtime__nowMs());
  });
  FakeMessageS message;
  ASSERT_TRUE(server.accept(5000));
  ASSERT_TRUE(server.nextOf(CS_OPEN, message, 5000));
  // How late the same loop of one-second waits ends on this machine, taken
  // by the test's thread while the library waits out its silence.
  const double loopLateMs = testtime__wakeLateness(10, silentSeconds * 1000.0).loopMs(silentSeconds);
  ASSERT_EQ(done.wait_for(std::chrono::milliseconds(testwait__patienceMs)), std::future_status::ready)
      << "the open was never woken";
  const std::pair<int, double> woken = done.get();
  EXPECT_EQ(woken.first, 502);
  EXPECT_EQ("", testtime__once(woken.second - startMs, silentSeconds * 1000.0, loopLateMs));
}

}  // namespace
