#pragma once
// Kernel processes played by a test: open one for the calling thread, send,
// wait for a signal by number with a limit, hunt by name, and outside
// processes that answer by script from their own thread.

#include "ruvolib.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Opens a kernel process for the calling thread; null on failure.
RuvoLibEndpoint* testpeers__open(const char* name);

// Sends a signal of size bytes (at least 4): its number, then payload (cut
// or zero-filled to size). Returns ruvo__send's result.
int testpeers__send(RuvoLibEndpoint* me, uint32_t to, uint32_t sigNo, uint32_t size = 4,
                    const std::vector<uint8_t>& payload = {});

// The next signal with this number within limitMs, null when none came;
// signals of other numbers stay queued. Free it with ruvo__free_bufFL.
void* testpeers__waitSignal(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t limitMs);

// Hunts name and waits for the hunt answer; the process's spid, 0 when it
// did not come within limitMs.
uint32_t testpeers__hunt(RuvoLibEndpoint* me, const char* name, uint32_t limitMs);

// The signal number of a buffer (its first word).
uint32_t testpeers__sigNo(const void* signal);

void testpeers__free(RuvoLibEndpoint* me, void* signal);

// One rule of a script: a signal number and the answer to it (the answer's
// bytes, whose first word is its number; empty: no answer).
struct TestPeerRuleS {
  uint32_t sigNo;
  std::function<std::vector<uint8_t>(const uint8_t* signal, uint32_t size)> answer;
};

// The answer bytes of a signal number with payload behind it.
std::vector<uint8_t> testpeers__bytes(uint32_t sigNo, const std::vector<uint8_t>& payload = {});

// An outside process played by a thread: it opens a kernel process under its
// name and answers every signal its script knows to the signal's sender.
class TestPeerScriptC {
 public:
  TestPeerScriptC(std::string name, std::vector<TestPeerRuleS> rules);
  ~TestPeerScriptC();  // stops
  TestPeerScriptC(const TestPeerScriptC&) = delete;
  TestPeerScriptC& operator=(const TestPeerScriptC&) = delete;

  // True once the process is open.
  bool start();
  // Closes the process and ends the thread.
  void stop();
  uint32_t spid() const { return spid_; }
  // Numbers of the signals received so far, in order.
  std::vector<uint32_t> received() const;
  // Before start: nothing received is noted (a run of millions of signals).
  void keepNothing() { keep_ = false; }

 private:
  void run();

  std::string name_;
  std::vector<TestPeerRuleS> rules_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> state_{0};  // 0 starting, 1 open, -1 failed
  std::atomic<uint32_t> spid_{0};
  bool keep_ = true;
  mutable std::mutex mutex_;
  std::vector<uint32_t> received_;
};
