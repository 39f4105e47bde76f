// A server that accepts the connection but never sends its environment: the
// open waiting for its answer is woken with 502 once the silence before the
// environment (24 seconds) and one second more are over.

#include "ruvolib.h"

#include "support/fakeserver.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>

namespace ruvolibsilentopen_slow_test {

using Clock = std::chrono::steady_clock;

const long woken = 25000;
// The silence is counted in waits of a second; on a loaded machine each of
// the 25 ends late, by a fifth of a second under a full load.
const long slack = 10000;

TEST(RuvolibSilentOpen, ServerSilentBeforeItsEnvironmentWakesTheOpenAfter25Seconds) {
  TestPeerConfigC config(TestPeerConfigS{false, 1, 0});
  FakeServerC server(config.udsPath());
  config.useInThisProcess();
  const auto start = Clock::now();
  auto done = std::async(std::launch::async, [] {
    errno = 0;
    RuvoLibEndpoint* me = ruvo__open("neverAnswered", 0, 0);
    return me == nullptr ? errno : 0;
  });
  FakeMessageS message;
  ASSERT_TRUE(server.accept(5000));
  ASSERT_TRUE(server.nextOf(CS_OPEN, message, 5000));
  ASSERT_EQ(done.wait_for(std::chrono::milliseconds(2 * woken + slack)), std::future_status::ready)
      << "the open was never woken";
  EXPECT_EQ(done.get(), 502);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_GT(waited.count(), woken - 500);
  EXPECT_LE(waited.count(), woken + slack) << "woken " << waited.count() - woken << " ms late";
}

}  // namespace
