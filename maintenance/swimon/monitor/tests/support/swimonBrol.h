#pragma once
// brol itself run against a private kernel server among the exchange's
// peers (its own switch monitor replacing the simulator's stand-in), the
// board's DSP side, the socket bridge and the access-control peer. The
// test's process "ctl" is the start-up controller and a sender of signals;
// sessions are raw loopback clients or Debian's telnet under expect.

#include "acmpeer.h"
#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "porttablepeer.h"
#include "sktbridge.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SwiMonBrolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The exchange and the baseplate's DSP the test wants, before they start.
  virtual void board(ExchangeSimConfigS&, DspPeerDspS&) const {}
  // The board's port hardware (none: the DSP side answers the port calls).
  virtual std::vector<PortTablePortS> portTable() const { return {}; }

  // 897 to the process, its 898 taken; false when none came.
  bool startUp(const char* process);
  uint32_t spid(const char* process);
  void send(uint32_t to, const ExsimBytes& bytes);
  // The next signal of this number to ctl, empty when none came. The
  // default is patience for what must come on a loaded machine.
  ExsimBytes receive(uint32_t sigNo, uint32_t limitMs = 30000);

  // A client logged in whose main menu was read; -1 on failure.
  int session();
  // Reads the client until its bytes since the last call contain what (or,
  // with an empty what, for the whole limit); everything read.
  // The default is patience for what must come on a loaded machine.
  std::string readUntil(int fd, const std::string& what, int limitMs = 30000);
  void type(int fd, const std::string& text);
  // Runs an expect script against the monitor's port; output and status.
  std::pair<std::string, int> expect(const std::string& body);

  // A path under the program's root.
  std::string rooted(const std::string& path) const { return root_ + path; }
  std::string ramlog() const;
  size_t reports(uint16_t code) const;

  TestPeerServerC server_;
  std::unique_ptr<DspDriverPeerC> dsps_;
  std::unique_ptr<PortTablePeerC> ports_;
  std::unique_ptr<ExchangeSimC> exchange_;
  SktBridgeC bridge_;
  AcmPeerC acm_;
  std::string root_;
  pid_t pid_ = -1;
  RuvoLibEndpoint* me_ = nullptr;
  uint32_t monitor_ = 0;
};

ExsimBytes swimontest__signal(uint32_t sigNo, size_t size);
void swimontest__put32(ExsimBytes& bytes, size_t offset, uint32_t value);
void swimontest__put16(ExsimBytes& bytes, size_t offset, uint16_t value);
uint32_t swimontest__word(const ExsimBytes& bytes, size_t offset);
// Eight lower-case hexadecimal digits.
std::string swimontest__format(uint32_t value);
// How often text occurs in all.
size_t swimontest__count(const std::string& all, const std::string& text);
