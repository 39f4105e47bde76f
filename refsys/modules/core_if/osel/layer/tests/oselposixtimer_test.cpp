// POSIX timers: callbacks on threads the system starts.

#include "oselposixtimer.h"
#include "testtime.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace oselposixtimer_test {

struct Counter {
  std::atomic<int> calls{0};
};

void count(void* userData) { ++static_cast<Counter*>(userData)->calls; }

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The system starts a thread for each expiry: on a busy machine it may run
// long after the expiry, so the tests wait for the calls themselves.
bool reaches(const Counter& counter, int calls) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (counter.calls.load() < calls) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    sleepMs(10);
  }
  return true;
}

TEST(OselPosixTimer, OnceFiresOnce) {
  Counter counter;
  void* timer = osel_register_timer_function(&counter, count);
  ASSERT_NE(timer, nullptr);
  ASSERT_EQ(osel_start_timer_function(timer, 0, 50 * 1000 * 1000, true), 0);
  ASSERT_TRUE(reaches(counter, 1));
  sleepMs(400);
  EXPECT_EQ(counter.calls.load(), 1);
  // A second start re-arms the same system timer.
  ASSERT_EQ(osel_start_timer_function(timer, 0, 50 * 1000 * 1000, true), 0);
  ASSERT_TRUE(reaches(counter, 2));
  sleepMs(400);
  EXPECT_EQ(counter.calls.load(), 2);
  osel_deregister_timer_function(timer);
}

TEST(OselPosixTimer, PeriodicFiresUntilStopped) {
  Counter counter;
  void* timer = osel_register_timer_function(&counter, count);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(osel_start_timer_function(timer, 0, 40 * 1000 * 1000, false), 0);
  ASSERT_TRUE(reaches(counter, 5));
  EXPECT_EQ(osel_stop_timer_function(timer), 0);
  const int stopped = counter.calls.load();
  // Never more often than every 40 ms.
  const auto ranMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LE(stopped, ranMs / 40 + 1);
  sleepMs(300);
  EXPECT_LE(counter.calls.load(), stopped + 1);  // one may have been on its way
  osel_deregister_timer_function(timer);
}

// When a timer's calls came, on the steady clock.
class CallTimes {
 public:
  void add() {
    std::lock_guard<std::mutex> locked(mutex_);
    atMs_.push_back(testtime__nowMs());
  }
  std::vector<double> atMs() {
    std::lock_guard<std::mutex> locked(mutex_);
    return atMs_;
  }
  bool reaches(size_t calls) {
    return testwait__until([&] { return atMs().size() >= calls; }, testwait__patienceMs);
  }

 private:
  std::mutex mutex_;
  std::vector<double> atMs_;
};

void noteCall(void* userData) { static_cast<CallTimes*>(userData)->add(); }

// A system timer of the same kind as the layer's, set directly: how late the
// system runs such a timer's calls now is the reference for the layer's.
class PlainTimerC {
 public:
  explicit PlainTimerC(CallTimes* calls) {
    sigevent notification{};
    notification.sigev_notify = SIGEV_THREAD;
    notification.sigev_notify_function = [](sigval value) { noteCall(value.sival_ptr); };
    notification.sigev_value.sival_ptr = calls;
    created_ = timer_create(CLOCK_REALTIME, &notification, &timer_) == 0;
  }
  ~PlainTimerC() {
    if (created_) timer_delete(timer_);
  }
  bool start(timespec first, timespec interval) {
    const itimerspec times{interval, first};
    return created_ && timer_settime(timer_, 0, &times, nullptr) == 0;
  }

 private:
  timer_t timer_{};
  bool created_ = false;
};

// Both fields count: 1 s and 200 ms. Never before in any run; late by the
// median of three runs only as a plain timer started beside it is, plus a
// fifth.
TEST(OselPosixTimer, OnceCallsAfterItsSecondsAndNanoseconds) {
  const double fixedMs = 1200;
  const timespec first{1, 200 * 1000 * 1000};
  CallTimes calls, referenceCalls;
  void* timer = osel_register_timer_function(&calls, noteCall);
  ASSERT_NE(timer, nullptr);
  PlainTimerC reference(&referenceCalls);
  std::vector<double> tookMs, referenceTookMs;
  for (size_t run = 0; run < 3; ++run) {
    const double startMs = testtime__nowMs();
    ASSERT_EQ(osel_start_timer_function(timer, 1, 200 * 1000 * 1000, true), 0);
    ASSERT_TRUE(reference.start(first, {}));
    ASSERT_TRUE(calls.reaches(run + 1));
    ASSERT_TRUE(referenceCalls.reaches(run + 1));
    tookMs.push_back(calls.atMs()[run] - startMs);
    referenceTookMs.push_back(referenceCalls.atMs()[run] - startMs);
    EXPECT_GE(tookMs.back(), fixedMs) << "run " << run;
  }
  EXPECT_EQ("", testtime__once(testtime__median(tookMs), fixedMs, testtime__lateness(referenceTookMs, fixedMs)));
  osel_deregister_timer_function(timer);
}

// Every 150 ms: the n-th call never before n intervals (a call the system
// started late may be followed closely by the next), and the median interval
// late only as a plain timer's beside it, plus a fifth.
TEST(OselPosixTimer, PeriodicCallsComeEveryInterval) {
  const double intervalMs = 150;
  const timespec interval{0, 150 * 1000 * 1000};
  const size_t wanted = 9;
  // A call on its way when the timers stop may still come after the test.
  static CallTimes calls, referenceCalls;
  void* timer = osel_register_timer_function(&calls, noteCall);
  ASSERT_NE(timer, nullptr);
  PlainTimerC reference(&referenceCalls);
  const double startMs = testtime__nowMs();
  ASSERT_EQ(osel_start_timer_function(timer, 0, 150 * 1000 * 1000, false), 0);
  ASSERT_TRUE(reference.start(interval, interval));
  ASSERT_TRUE(calls.reaches(wanted));
  ASSERT_TRUE(referenceCalls.reaches(wanted));
  EXPECT_EQ(osel_stop_timer_function(timer), 0);
  EXPECT_TRUE(reference.start({}, {}));
  const std::vector<double> atMs = calls.atMs();
  for (size_t n = 0; n < atMs.size(); ++n) {
    EXPECT_GE(atMs[n] - startMs, (n + 1) * intervalMs) << "call " << n + 1;
  }
  EXPECT_EQ("", testtime__periods(testtime__gaps(atMs), intervalMs,
                                  testtime__lateness(testtime__gaps(referenceCalls.atMs()), intervalMs), intervalMs));
  osel_deregister_timer_function(timer);
}

TEST(OselPosixTimer, NothingToStart) {
  Counter counter;
  void* timer = osel_register_timer_function(&counter, count);
  EXPECT_EQ(osel_start_timer_function(timer, 0, 0, false), 0);
  EXPECT_EQ(osel_start_timer_function(nullptr, 1, 0, false), 0);
  EXPECT_EQ(osel_stop_timer_function(timer), 0);
  sleepMs(100);
  EXPECT_EQ(counter.calls.load(), 0);
  osel_deregister_timer_function(timer);
  osel_deregister_timer_function(nullptr);
}

}  // namespace
