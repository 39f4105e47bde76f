#pragma once
// Call control's side of the analog-line services, played by a thread: a
// process that sends the 0x6C requests to the switching process and keeps
// what comes back to it (0x6C31, 0x6C34, 0x6C38, 0x6C3B, and the failure
// answer 0x6C25), each with the time it came.

#include "testpeersprocess.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using RequesterBytes = std::vector<uint8_t>;
using RequesterClock = std::chrono::steady_clock;

struct RequesterSignalS {
  RequesterBytes bytes;
  RequesterClock::time_point at;
  uint32_t sigNo() const;
  uint16_t net16(size_t offset) const;
  uint32_t net32(size_t offset) const;
};

class RequesterPeerC {
 public:
  explicit RequesterPeerC(std::string name = "xaAnaReqProc");
  ~RequesterPeerC();
  RequesterPeerC(const RequesterPeerC&) = delete;
  RequesterPeerC& operator=(const RequesterPeerC&) = delete;

  // Opens the process and finds the switching process; false on failure.
  bool start();
  void stop();

  // Sends a request (its bytes, the number first) to the switching process.
  // The process's thread sends it once its wait for signals ends.
  void send(const RequesterBytes& request);
  // When the last request given to send left, the time from which what it
  // starts is counted (the epoch until one left).
  RequesterClock::time_point lastSentAt() const;
  // The signals of that number received so far.
  std::vector<RequesterSignalS> received(uint32_t sigNo) const;
  // Waits until count signals of that number came; false after limitMs.
  // The default is patience for what must come on a loaded machine.
  bool waitFor(uint32_t sigNo, size_t count, int limitMs = 30000) const;

 private:
  void run();

  std::string name_;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RequesterBytes> outbox_;
  std::vector<RequesterSignalS> received_;
  RequesterClock::time_point lastSentAt_{};
  bool stopping_ = false;
  int state_ = 0;  // 0 starting, 1 open, -1 failed
};

// Requests in their record forms (network order from byte 8).
namespace requester {

// 0x6C1E to 0x6C22: analog information, on/off, value at 20, digit at 24.
RequesterBytes analog(uint32_t sigNo, uint16_t portRef, uint32_t info, bool on, uint32_t value = 0, uint8_t digit = 0);
// 0x6C30: start or stop, container flag, reference, hook state, the text.
RequesterBytes fskModulator(uint16_t portRef, uint32_t channel, bool start, bool container, uint32_t reference,
                            uint32_t hookState, const std::string& text);
// 0x6C32: hook state, reference.
RequesterBytes alert(uint16_t portRef, uint32_t channel, uint32_t hookState, uint32_t reference);
// 0x6C36 start (with its packet) and 0x6C37 stop. lengthByte: the length
// the request claims (the packet's own length when below 0).
RequesterBytes packetStart(uint16_t portRef, uint32_t channel, bool autonomous, bool onHook,
                           const std::string& packet, int lengthByte = -1);
RequesterBytes packetStop(uint16_t portRef, uint32_t channel, bool autonomous);
// 0x6C3A: start or stop, the process that gets 0x6C3B.
RequesterBytes congestion(uint16_t portRef, uint32_t channel, bool start, uint32_t reporter);

}  // namespace requester
