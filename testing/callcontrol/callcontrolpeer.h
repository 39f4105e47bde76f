#pragma once
// Call control's process towards the switching process: each request is
// followed by the statistics round trip (0x6C52), so that its outcome is
// known when the answer comes: a failure answer 0x6C25 before it, or none
// (success is not answered).

#include "callrecords.h"

#include "ruvolib.h"

#include <cstdint>
#include <string>

class CallControlPeerC {
 public:
  // How long an answer that must come may take on a loaded machine.
  static constexpr uint32_t patienceMs = 30000;

  CallControlPeerC() = default;
  ~CallControlPeerC();
  CallControlPeerC(const CallControlPeerC&) = delete;
  CallControlPeerC& operator=(const CallControlPeerC&) = delete;

  // Opens the process (in the calling thread, which then serves it) and
  // finds the switching process; false when it did not within limitMs.
  bool open(const std::string& name, uint32_t limitMs);
  // Waits until the switching process exists and answers (again, after a
  // restart of brol); false when it did not within limitMs.
  bool find(uint32_t limitMs);

  struct OutcomeS {
    bool answered = false;  // the round trip came back
    bool failed = false;    // a failure answer came
    uint32_t error = 0, request = 0;
    bool ok() const { return answered && !failed; }
    std::string text() const;
  };
  // Sends the request and awaits its outcome.
  OutcomeS request(const CallBytes& bytes);
  // Sends a request to another process and awaits its answer; false when
  // the process or the answer did not come.
  bool ask(const std::string& process, const CallBytes& request, uint32_t answerSig, CallBytes& answer);
  // The slot statistics; answered false when none came.
  bool statistics(callrecords::StatisticsS& out);
  uint32_t switching() const { return swi_; }
  RuvoLibEndpoint* endpoint() const { return me_; }

 private:
  RuvoLibEndpoint* me_ = nullptr;
  uint32_t swi_ = 0;
};
