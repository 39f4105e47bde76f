// POSIX timers: callbacks on threads the system starts.

#include "oselposixtimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
