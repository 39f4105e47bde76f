// Receive with filters and time limits, and timeouts, through a real kernel
// server.

#include "ruvolib.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace ruvolibreceive_test {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class RuvolibReceive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.output();
    me_ = testpeers__open("receiver");
    ASSERT_NE(me_, nullptr);
    self_ = ruvo__get_spid(me_);
  }
  void TearDown() override {
    if (me_ != nullptr) {
      EXPECT_EQ(ruvo__close(me_), 0);
    }
  }

  // The number of the next signal within limitMs, 0 when none came.
  uint32_t next(uint32_t limitMs, const uint32_t* filter = nullptr) {
    void* signal = nullptr;
    ruvo__receive_w_tmo(me_, &signal, limitMs, filter);
    if (signal == nullptr) return 0;
    const uint32_t number = testpeers__sigNo(signal);
    testpeers__free(me_, signal);
    return number;
  }

  TestPeerServerC server_;
  RuvoLibEndpoint* me_ = nullptr;
  uint32_t self_ = 0;
};

TEST_F(RuvolibReceive, FilterLetsLaterSignalsOvertakeTheOthersKeepTheirOrder) {
  for (uint32_t number : {0x10u, 0x20u, 0x30u, 0x20u}) ASSERT_EQ(testpeers__send(me_, self_, number), 0);
  const uint32_t only20[] = {1, 0x20};
  const uint32_t either[] = {2, 0x40, 0x30};
  EXPECT_EQ(next(1000, only20), 0x20u);
  EXPECT_EQ(next(1000, either), 0x30u);
  EXPECT_EQ(next(1000), 0x10u);
  const uint32_t negativeCount[] = {static_cast<uint32_t>(-1), 0x99};
  EXPECT_EQ(next(1000, negativeCount), 0x20u) << "a negative count accepts every signal";
  EXPECT_EQ(next(0), 0u);
}

TEST_F(RuvolibReceive, TimeLimitEndsAnEmptyReceive) {
  const struct {
    uint32_t limitMs;
    long atLeast;
    long atMost;
  } cases[] = {{0, 0, 1000}, {150, 150, 2000}};
  for (const auto& c : cases) {
    void* signal = reinterpret_cast<void*>(1);
    const auto start = Clock::now();
    EXPECT_EQ(ruvo__receive_w_tmo(me_, &signal, c.limitMs, nullptr), 0);
    EXPECT_EQ(signal, nullptr);
    EXPECT_GE(msSince(start), c.atLeast) << c.limitMs;
    EXPECT_LE(msSince(start), c.atMost) << c.limitMs;
  }
  errno = 0;
  EXPECT_EQ(ruvo__receive_w_tmo(me_, nullptr, 0, nullptr), -1);
  EXPECT_EQ(errno, EFAULT);
  errno = 0;
  EXPECT_EQ(ruvo__receive(me_, nullptr, nullptr), -1);
  EXPECT_EQ(errno, EINVAL);
}

// An idle server waits up to a second in one pass: a limit asked for late in
// that wait still runs its whole length from the request.
TEST_F(RuvolibReceive, ATimeLimitAskedForAfterTheServerWaitedIdleRunsItsWholeLength) {
  for (int idleMs : {300, 600}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    void* signal = reinterpret_cast<void*>(1);
    const auto start = Clock::now();
    EXPECT_EQ(ruvo__receive_w_tmo(me_, &signal, 150, nullptr), 0);
    EXPECT_EQ(signal, nullptr);
    EXPECT_GE(msSince(start), 150) << "after " << idleMs << " ms idle";
  }
}

TEST_F(RuvolibReceive, TimeoutsComeBackInOrderOfExpiry) {
  const uint32_t timeoutsOnly[] = {3, 0x101, 0x102, 0x103};
  const struct {
    uint32_t number;
    uint32_t ms;
  } requests[] = {{0x101, 600}, {0x102, 100}, {0x103, 600}};
  // Apart by far more than a request takes on a busy machine.
  const auto start = Clock::now();
  for (const auto& r : requests) {
    void* signal = ruvo__allocFL(__FILE__, __LINE__, me_, 4, r.number);
    ASSERT_NE(ruvo__request_tmo(me_, r.ms, &signal), 0u);
    EXPECT_EQ(signal, nullptr);
  }
  EXPECT_EQ(next(2000, timeoutsOnly), 0x102u);
  EXPECT_EQ(next(2000, timeoutsOnly), 0x101u);
  EXPECT_EQ(next(2000, timeoutsOnly), 0x103u);
  EXPECT_GE(msSince(start), 600);
}

TEST_F(RuvolibReceive, CancelledTimeoutNeverComesModifiedOneComesAtItsNewTime) {
  uint32_t cancelled = ruvo__request_tmo(me_, 100, nullptr);
  ASSERT_NE(cancelled, 0u);
  EXPECT_EQ(ruvo__cancel_tmo(me_, &cancelled), 0);
  EXPECT_EQ(cancelled, 0u);
  uint32_t modified = ruvo__request_tmo(me_, 5000, nullptr);
  ASSERT_NE(modified, 0u);
  const auto start = Clock::now();
  EXPECT_EQ(ruvo__modify_tmo(me_, &modified, 100), 0);
  EXPECT_NE(modified, 0u) << "the id stays";
  const uint32_t defaultTimeout[] = {1, 249};
  EXPECT_EQ(next(2000, defaultTimeout), 249u);
  EXPECT_GE(msSince(start), 100);
  EXPECT_LE(msSince(start), 2000);
  EXPECT_EQ(next(300, defaultTimeout), 0u) << "the cancelled one stays away";
}

TEST_F(RuvolibReceive, AfterTheLastCloseAnOpenMakesANewConnection) {
  const uint32_t first = self_;
  ASSERT_EQ(ruvo__close(me_), 0);
  me_ = testpeers__open("receiver");
  ASSERT_NE(me_, nullptr);
  self_ = ruvo__get_spid(me_);
  EXPECT_NE(self_, first);
  ASSERT_EQ(testpeers__send(me_, self_, 0x77), 0);
  EXPECT_EQ(next(1000), 0x77u);
}

}  // namespace
