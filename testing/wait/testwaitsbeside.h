#pragma once

#include "testtime.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Waits of the mechanism a timed event uses, taken one after the other in a
// thread of their own from before the event until it has been seen: the
// reference for a time of a mechanism whose own scale is what is checked (a
// reference of the same length would be as slow as the product). Short waits
// share every stall of the machine around the event but hardly any error of
// the product's scale.
class TestWaitsBesideC {
 public:
  // How late one wait ended; answers whether to wait again.
  using NoteF = std::function<bool(double lateMs)>;
  // Runs waits in the thread now: it prepares what it waits with, waits and
  // notes each wait's lateness until note answers false, then tidies up.
  explicit TestWaitsBesideC(std::function<void(const NoteF& note)> waits);
  ~TestWaitsBesideC();
  TestWaitsBesideC(const TestWaitsBesideC&) = delete;
  TestWaitsBesideC& operator=(const TestWaitsBesideC&) = delete;

  // Ends the waits after the one under way; how late they ended, 0 when
  // none could be made.
  TestLatenessS stop();

  // Stops the waits and judges the runs of a one-shot time of fixedMs
  // (testtime__eachRun), late only by the most late of the waits.
  std::string judge(const std::vector<double>& runsMs, double fixedMs);

 private:
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<double> lateMs_;
  std::thread thread_;
};
