#pragma once
// The switching test program (brol's switching threads with a stand-in DSP
// manager, or with brol's DSP manager among the board's DSP side) run as a
// child against the test's private kernel server, among the peers of the
// exchange simulator. The test's own process "ctl" is the start-up
// controller.

#include "program/brolTestProtocol.h"

#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "porttablepeer.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// How long a test waits for what must come: a loaded machine may keep the
// program's threads from running for seconds. Waits for something that
// must not come name their own, short limits.
const int brolTestPatienceMs = 30000;

class BrolChildC {
 public:
  BrolChildC();
  ~BrolChildC();  // kills a program still running, removes its root
  BrolChildC(const BrolChildC&) = delete;
  BrolChildC& operator=(const BrolChildC&) = delete;

  const std::string& root() const { return root_; }
  // Writes the country's localisation file under the root.
  void writeLocalisation(const std::string& country, const std::string& content) const;
  // The program beside the test program.
  bool start(const std::string& binary = "brolswitchtestprogram");
  void signal(int sig) const;
  int wait(int limitMs);
  std::string out() const;
  std::string ramlog() const;
  bool waitForOutput(const std::string& text, int limitMs = brolTestPatienceMs) const;

 private:
  std::string root_;
  pid_t pid_ = -1;
};

class BrolProgramTest : public ::testing::Test {
 protected:
  // The exchange the test wants; called by SetUp.
  virtual ExchangeSimConfigS exchange() const { return {}; }
  // Before the program starts (files under its root).
  virtual void prepare(BrolChildC&) {}
  // brol's DSP manager instead of the stand-in, with the baseplate's DSP
  // played by the driver peer; startBoth starts the manager too.
  virtual bool withDspManager() const { return true; }
  // The board's port hardware: the port calls and the switching device
  // played from this table (none: the exchange keeps the calls unanswered
  // and the DSP side answers them).
  virtual std::vector<PortTablePortS> portTable() const { return {}; }
  // The baseplate DSP that the driver peer plays.
  virtual DspPeerDspS baseplate() const { return dsppeer__baseplateDsp(0x7000); }
  // The program beside the test program that the test runs.
  virtual std::string program() const
  {
    return withDspManager() ? "brolswitchdsptestprogram" : "brolswitchtestprogram";
  }

  void SetUp() override;
  void TearDown() override;

  // 897 with the type; the 898 that comes back (empty when none).
  ExsimBytes startUp(uint32_t proc, uint32_t type = 2, uint32_t limitMs = brolTestPatienceMs);
  // Both processes started; the switching process's prelude done.
  void startBoth();
  void send(uint32_t to, const ExsimBytes& bytes);
  ExsimBytes receive(uint32_t sigNo, uint32_t limitMs = brolTestPatienceMs);
  // Nothing of sigNo within limitMs.
  bool silent(uint32_t sigNo, uint32_t limitMs);
  void dspMode(uint32_t action, brolTest::DspModeEnu mode);
  // A settings line of the fake endpoints.
  void fakeAce(const std::string& line);
  // The process id by which brol's processes know "ctl" (their ids of
  // outside processes are their own), learnt from the unexpected-signal
  // report of a signal of an unknown family.
  uint32_t ctlAsSeenByBrol();
  // The exchange's reports but the DSP manager's shortages at boot ('W'
  // 20332: the test board's DSP lacks kinds the tables want).
  std::vector<ExchangeSimC::ReportS> reports() const;
  // The stand-in DSP manager's request lines so far.
  std::vector<std::string> dspLines() const;
  // A software load of the baseplate's DSP with these counts of firmware
  // functions (function, count), done once the DSP registered again;
  // a VoIP mode other than 255 changes the manager's.
  void loadDspFunctions(const std::vector<std::pair<unsigned, uint8_t>>& functions, uint8_t voipMode = 255);

  TestPeerServerC server_;
  std::unique_ptr<DspDriverPeerC> dsps_;
  std::unique_ptr<PortTablePeerC> ports_;
  std::unique_ptr<ExchangeSimC> exchange_;
  BrolChildC program_;
  RuvoLibEndpoint* me_ = nullptr;
  uint32_t swi_ = 0;
  uint32_t aux_ = 0;
  uint32_t dsp_ = 0;
  uint32_t settings_ = 0;  // the process that takes the settings
};

// Both processes started before the test body runs.
class BrolStartedTest : public BrolProgramTest {
 protected:
  void SetUp() override
  {
    BrolProgramTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
  }
};

ExsimBytes broltest__signal(uint32_t sigNo, size_t size);
void broltest__put32(ExsimBytes& bytes, size_t offset, uint32_t value);
void broltest__putNet16(ExsimBytes& bytes, size_t offset, uint16_t value);
void broltest__putNet32(ExsimBytes& bytes, size_t offset, uint32_t value);
uint32_t broltest__word(const ExsimBytes& bytes, size_t offset);
uint32_t broltest__net32(const ExsimBytes& bytes, size_t offset);
uint16_t broltest__net16(const ExsimBytes& bytes, size_t offset);
bool broltest__eventually(const std::function<bool()>& check, int limitMs = brolTestPatienceMs);
