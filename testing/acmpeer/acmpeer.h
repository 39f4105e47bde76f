#pragma once
// The exchange's access-control process "maAcmProc" played by a test peer:
// it answers each login request 0xAA31 with 0xAA32 (code 0 for the one
// right password of any user, 10 for any other), or with one fixed code
// whatever the password, or stays silent, or answers too short; every
// request it gets is kept whole.

#include "testpeersprocess.h"
#include "testwait.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using AcmPeerBytes = std::vector<uint8_t>;

class AcmPeerC {
 public:
  enum class AnswerE { Checked, Fixed, Silent, Short };

  explicit AcmPeerC(std::string rightPassword = "secret");
  bool start() { return script_->start(); }
  // Before start: no request is kept (a run of millions of logins).
  void keepNothing() {
    state_->keep = false;
    script_->keepNothing();
  }
  void stop() { script_->stop(); }
  void setAnswer(AnswerE answer) { state_->answer = answer; }
  // Every login is answered with code.
  void answerAlways(uint16_t code) {
    state_->fixedCode = code;
    state_->answer = AnswerE::Fixed;
  }
  // The whole answer to a file-access request 0xAA21; empty: none.
  void setFileAccessAnswer(const AcmPeerBytes& answer);

  // The requests of a number received so far, whole, in order.
  std::vector<AcmPeerBytes> received(uint32_t sigNo) const;
  bool waitFor(uint32_t sigNo, size_t count, int limitMs = testwait__patienceMs) const;

  // The texts of a login request.
  static std::string user(const AcmPeerBytes& login);
  static std::string password(const AcmPeerBytes& login);

 private:
  struct StateS {
    std::string rightPassword;
    std::atomic<AnswerE> answer{AnswerE::Checked};
    std::atomic<uint16_t> fixedCode{0};
    bool keep = true;
    mutable std::mutex mutex;
    std::vector<AcmPeerBytes> received;
    AcmPeerBytes fileAccessAnswer;
  };
  std::shared_ptr<StateS> state_;
  std::unique_ptr<TestPeerScriptC> script_;
};
