#pragma once
// How late the machine ends a program's timer step of a given length: a
// thread of its own opens a kernel process and, until asked, runs steps one
// after the other as a program's timed job does, each a timeout of that
// length requested from the kernel and awaited as its signal, then a number
// of request-and-answer exchanges with another process before the next
// step. Every part of a step passes the same kernel server and wakes
// threads as the program's do, so a loaded machine makes these steps late
// as it makes the program's.

#include "testpeersprocess.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TestPeerTimersC {
 public:
  // Starts the first step now: construct it as the timed steps start.
  TestPeerTimersC(uint32_t ms, int exchangesPerStep);
  ~TestPeerTimersC();
  TestPeerTimersC(const TestPeerTimersC&) = delete;
  TestPeerTimersC& operator=(const TestPeerTimersC&) = delete;

  // Ends the series once the step running ends; the median of how many
  // milliseconds after ms each step ended, 0 when no step was measured.
  double lateMs();

 private:
  std::unique_ptr<TestPeerScriptC> partner_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<double> lateMs_;
};
