// POSIX timers: callbacks on threads the system starts.

#include "oselposixtimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Counter {
  std::atomic<int> calls{0};
};

void count(void* userData) { ++static_cast<Counter*>(userData)->calls; }

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(OselPosixTimer, OnceFiresOnce) {
  Counter counter;
  void* timer = osel_register_timer_function(&counter, count);
  ASSERT_NE(timer, nullptr);
  ASSERT_EQ(osel_start_timer_function(timer, 0, 50 * 1000 * 1000, true), 0);
  sleepMs(400);
  EXPECT_EQ(counter.calls.load(), 1);
  // A second start re-arms the same system timer.
  ASSERT_EQ(osel_start_timer_function(timer, 0, 50 * 1000 * 1000, true), 0);
  sleepMs(400);
  EXPECT_EQ(counter.calls.load(), 2);
  osel_deregister_timer_function(timer);
}

TEST(OselPosixTimer, PeriodicFiresUntilStopped) {
  Counter counter;
  void* timer = osel_register_timer_function(&counter, count);
  ASSERT_EQ(osel_start_timer_function(timer, 0, 40 * 1000 * 1000, false), 0);
  sleepMs(500);
  EXPECT_EQ(osel_stop_timer_function(timer), 0);
  const int stopped = counter.calls.load();
  EXPECT_GE(stopped, 5);
  EXPECT_LE(stopped, 13);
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
