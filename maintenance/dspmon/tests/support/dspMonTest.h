#pragma once
// brol itself among the exchange's peers, the board's DSP side with three
// DSPs, the socket bridge and the access-control peer; the DSP monitor's
// sessions are driven by Debian's telnet client under expect.

#include "acmpeer.h"
#include "dspboard.h"
#include "sktbridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class DspMonTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The board's DSPs as the driver peer plays them.
  virtual std::vector<DspPeerDspS> board() const;

  // Runs an expect script after a logged-in session's main menu (the
  // script's lines follow "spawn telnet" and the login); its output and
  // exit status. The script's own "exit 0" ends with success.
  struct RunS {
    std::string out;
    int status;
  };
  RunS session(const std::string& script, int limitS = 240);
  // One line typed, the text (on one line of the screen) waited for, and
  // what the session writes meanwhile, in order.
  struct StepS {
    std::string line;
    std::string waitFor;
    std::vector<std::string> shows;
    int pauseMs = 0;  // before the line is typed
  };
  static std::string script(const std::vector<StepS>& steps);
  // Runs the steps in one session and checks what each shows; meanwhile
  // (from the session's start) the test's thread runs alongside.
  void run(const std::vector<StepS>& steps, const std::function<void()>& alongside = nullptr);
  uint16_t port() const;
  // Waits until what the sessions wrote holds text; as patient as a
  // session, whose steps before the text may each take seconds when loaded.
  bool waitForOutput(const std::string& text, int limitMs = 60000) const;
  DspDriverPeerC& dsps() { return board_->dsps(); }
  // A signal of the test's own process to the DSP monitor.
  void toMonitor(const ExsimBytes& bytes);
  std::string root() const { return root_; }

  std::unique_ptr<DspBoardC> board_;
  SktBridgeC bridge_;
  AcmPeerC acm_;
  std::string root_;
};

// What the terminal showed without carriage returns and screen clearing.
std::string dspmontest__plain(const std::string& out);
// The first of texts that does not follow the one before in out (from
// start); empty when all do.
std::string dspmontest__missing(const std::string& out, const std::vector<std::string>& texts, size_t& start);
