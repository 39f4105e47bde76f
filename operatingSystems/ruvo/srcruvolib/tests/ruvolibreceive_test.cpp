// Receive with filters and time limits, and timeouts, through a real kernel
// server.

#include "ruvolib.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace ruvolibreceive_test {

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
  void* signal = reinterpret_cast<void*>(1);
  const double pollMs = testtime__nowMs();
  EXPECT_EQ(ruvo__receive_w_tmo(me_, &signal, 0, nullptr), 0);
  EXPECT_EQ(signal, nullptr);
  EXPECT_LE(testtime__nowMs() - pollMs, 1000) << "a limit of 0 is a poll, answered at once";

  auto beside = testpeers__kernelWaitsBeside();
  std::vector<double> tookMs;
  for (int run = 0; run < testtime__runs; ++run) {
    signal = reinterpret_cast<void*>(1);
    const double startMs = testtime__nowMs();
    EXPECT_EQ(ruvo__receive_w_tmo(me_, &signal, 150, nullptr), 0);
    tookMs.push_back(testtime__nowMs() - startMs);
    EXPECT_EQ(signal, nullptr);
  }
  EXPECT_EQ("", beside->judge(tookMs, 150));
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
  std::vector<double> tookMs;
  double referenceLateMs = 0;
  for (int run = 0; run < testtime__runs; ++run) {
    std::this_thread::sleep_for(std::chrono::milliseconds(run % 2 ? 600 : 300));
    // Only now: its waits would end the server's idle time.
    auto beside = testpeers__kernelWaitsBeside();
    void* signal = reinterpret_cast<void*>(1);
    const double startMs = testtime__nowMs();
    EXPECT_EQ(ruvo__receive_w_tmo(me_, &signal, 150, nullptr), 0);
    tookMs.push_back(testtime__nowMs() - startMs);
    EXPECT_EQ(signal, nullptr);
    referenceLateMs = std::max(referenceLateMs, beside->stop().mostMs);
  }
  EXPECT_EQ("", testtime__eachRun(tookMs, 150, referenceLateMs));
}

TEST_F(RuvolibReceive, TimeoutsComeBackInOrderOfExpiry) {
  const uint32_t timeoutsOnly[] = {3, 0x101, 0x102, 0x103};
  struct {
    uint32_t number;
    uint32_t ms;
    double requestedMs;
    std::vector<double> tookMs;
  } requests[] = {{0x101, 600, 0, {}}, {0x102, 100, 0, {}}, {0x103, 600, 0, {}}};
  auto beside = testpeers__kernelWaitsBeside();
  for (int run = 0; run < testtime__runs; ++run) {
    // Apart by far more than a request takes on a busy machine.
    for (auto& r : requests) {
      void* signal = ruvo__allocFL(__FILE__, __LINE__, me_, 4, r.number);
      r.requestedMs = testtime__nowMs();
      ASSERT_NE(ruvo__request_tmo(me_, r.ms, &signal), 0u);
      EXPECT_EQ(signal, nullptr);
    }
    for (int expiring : {1, 0, 2}) {
      auto& r = requests[expiring];
      EXPECT_EQ(next(testwait__patienceMs, timeoutsOnly), r.number);
      r.tookMs.push_back(testtime__nowMs() - r.requestedMs);
    }
  }
  const double referenceLateMs = beside->stop().mostMs;
  for (const auto& r : requests) {
    EXPECT_EQ("", testtime__eachRun(r.tookMs, r.ms, referenceLateMs)) << std::hex << r.number;
  }
}

TEST_F(RuvolibReceive, CancelledTimeoutNeverComesModifiedOneComesAtItsNewTime) {
  uint32_t cancelled = ruvo__request_tmo(me_, 100, nullptr);
  ASSERT_NE(cancelled, 0u);
  EXPECT_EQ(ruvo__cancel_tmo(me_, &cancelled), 0);
  EXPECT_EQ(cancelled, 0u);
  const uint32_t defaultTimeout[] = {1, 249};
  auto beside = testpeers__kernelWaitsBeside();
  std::vector<double> tookMs;
  for (int run = 0; run < testtime__runs; ++run) {
    uint32_t modified = ruvo__request_tmo(me_, 5000, nullptr);
    ASSERT_NE(modified, 0u);
    const double startMs = testtime__nowMs();
    EXPECT_EQ(ruvo__modify_tmo(me_, &modified, 100), 0);
    EXPECT_NE(modified, 0u) << "the id stays";
    EXPECT_EQ(next(testwait__patienceMs, defaultTimeout), 249u);
    tookMs.push_back(testtime__nowMs() - startMs);
  }
  EXPECT_EQ("", beside->judge(tookMs, 100));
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
