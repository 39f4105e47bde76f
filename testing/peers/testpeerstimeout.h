#pragma once
// How late the machine ends a kernel wait of a given length now: the
// reference for a timer or an answer limit of a program timed in the same
// run. A thread of its own opens a kernel process and waits that long for a
// signal nobody sends, as a program's timers and limits run out in the
// kernel, alongside the program's.

#include <cstdint>
#include <memory>
#include <thread>

#include "testwaitsbeside.h"

class TestPeerTimeoutC {
 public:
  // Starts the wait now: construct it as the timed event starts.
  explicit TestPeerTimeoutC(uint32_t ms);
  ~TestPeerTimeoutC();
  TestPeerTimeoutC(const TestPeerTimeoutC&) = delete;
  TestPeerTimeoutC& operator=(const TestPeerTimeoutC&) = delete;

  // Waits for the wait's end; how many milliseconds after its time it
  // ended, or -1 when no kernel process could be opened for it.
  double lateMs();

 private:
  std::thread thread_;
  double lateMs_ = -1;
};

// Short kernel waits of a process of its own, one after the other, beside a
// time the kernel itself keeps for a program: a reference of the same length
// would share the kernel's scale, these share only the machine's stalls.
std::unique_ptr<TestWaitsBesideC> testpeers__kernelWaitsBeside();

// Steps of a program's timed job, one after the other beside the program's
// own, from now until stopped: each a kernel timeout of ms awaited as its
// signal, then exchangesPerStep requests answered by another process. Every
// part passes the same kernel server and wakes threads as the program's do,
// so a loaded machine makes these steps late as it makes the program's; the
// lateness noted is each step's end after ms.
std::unique_ptr<TestWaitsBesideC> testpeers__timerStepsBeside(uint32_t ms, int exchangesPerStep);
