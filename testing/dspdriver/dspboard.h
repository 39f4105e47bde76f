#pragma once
// A program with brol's DSP manager among its threads, run against a
// private kernel server among the exchange simulator's peers and the board's
// DSP side; the test's own process "ctl" plays the start-up controller.

#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "testpeersserver.h"

#include <memory>
#include <string>

class DspBoardC {
 public:
  explicit DspBoardC(std::vector<DspPeerDspS> dsps, ExchangeSimConfigS config = {});
  ~DspBoardC();  // ends the program, removes its root
  DspBoardC(const DspBoardC&) = delete;
  DspBoardC& operator=(const DspBoardC&) = delete;

  // Server, peers, then the program (a binary beside the test program);
  // false when one of them did not come up.
  bool start(const std::string& binary);
  // 897 to the process; the 898 that came back (empty when none).
  // The defaults here are patience for what must come on a loaded machine.
  ExsimBytes startUp(const char* process, uint32_t limitMs = 30000);
  uint32_t spid(const char* process);
  void send(uint32_t to, const ExsimBytes& bytes);
  ExsimBytes receive(uint32_t sigNo, uint32_t limitMs = 30000);

  DspDriverPeerC& dsps() { return dsps_; }
  // The test's own process "ctl".
  RuvoLibEndpoint* me() { return me_; }
  ExchangeSimC& exchange() { return *exchange_; }
  // SIGTERM to the program; its wait status once it ended, -1 when it did
  // not end within limitMs (it is then killed).
  int stop(int limitMs);
  std::string out() const;
  std::string ramlog() const;
  // Waits until the ramlog holds text; the default as above.
  bool waitForRamlog(const std::string& text, int limitMs = 30000) const;

 private:
  TestPeerServerC server_;
  DspDriverPeerC dsps_;
  ExchangeSimConfigS config_;
  std::unique_ptr<ExchangeSimC> exchange_;
  std::string root_;
  pid_t pid_ = -1;
  RuvoLibEndpoint* me_ = nullptr;
};
