#pragma once
// The wave player's test program run as a child against the test's private
// kernel server, among the exchange simulator's peers, with a temporary
// OSEL_ROOT. The test's process "ctl" plays the start-up controller, the
// requester of call recordings and, through the program's stand-ins, the
// switching process and the DSP driver "hdIntPrioMediumMsgProc".

#include "exchangesim.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

using WplBytes = std::vector<uint8_t>;

class WavePlayerTest : public ::testing::Test {
 protected:
  // Settings of the program's environment beyond the usual ones.
  virtual std::vector<std::string> extraEnvironment() const { return {}; }

  void SetUp() override;
  void TearDown() override;

  // The product path under the root.
  std::string path(const std::string& productPath) const { return root_ + productPath; }
  void writeFile(const std::string& productPath, const WplBytes& bytes) const;
  WplBytes readFile(const std::string& productPath) const;
  bool exists(const std::string& productPath) const;
  // Runs a shell command line (sox, soxi) and gives its output.
  std::string run(const std::string& command) const;

  // Requests of the switching process.
  void play(uint16_t portRef, uint16_t channel, bool loop, const std::vector<std::string>& names);
  void sendList(uint16_t portRef, uint16_t channel, bool loop, uint16_t count, const WplBytes& list,
                size_t extraBytes = 0, int listLengthDelta = 0);
  void record(uint16_t portRef, uint16_t channel, uint32_t codec, const std::string& name);
  void stop(uint16_t portRef, uint16_t channel);
  // A 12-byte signal of port reference and channel (network order).
  void sendAddressed(uint32_t sigNo, uint16_t portRef, uint16_t channel);
  void callRecording(uint16_t portRef, uint16_t channel, uint8_t minutes, bool overlap, bool numbered,
                     uint16_t firstNumber, uint32_t reference, const std::string& base);

  // The DSP driver: a data request, the block that answers it (empty when
  // none came within limitMs), the blocks of a whole playback. What must
  // come is awaited as long as a loaded machine needs.
  void dataRequest(uint16_t portRef, uint16_t channel, uint16_t value16 = 0x1234,
                   uint64_t value64 = 0x0102030405060708ull);
  WplBytes block(uint32_t limitMs = testwait__patienceMs);
  // Requests blocks until `bytes` audio bytes came; the blocks' data.
  WplBytes playOut(uint16_t portRef, uint16_t channel, size_t bytes, size_t* blocks = nullptr);
  void sendData(uint16_t portRef, uint16_t channel, const WplBytes& data, bool last = false,
                int lengthDelta = 0);
  void played(uint16_t portRef, uint16_t channel);

  // Waits for a signal at the switching process or the requester.
  WplBytes atSwitching(uint32_t sigNo, uint32_t limitMs = testwait__patienceMs);
  WplBytes atRequester(uint32_t sigNo, uint32_t limitMs = testwait__patienceMs);
  // The signal numbers the requester received after the wave player has
  // handled everything sent so far (0x3C08 and 0x3C09 in order).
  std::vector<WplBytes> requesterNotes(uint32_t limitMs = 1000);
  // The wave player has handled everything sent before.
  void settle();

  // Reports of one code so far.
  std::vector<ExchangeSimC::ReportS> reports(uint16_t code) const;

  // What the program printed.
  std::string out() const;
  void stopProgram();
  pid_t programPid() const { return pid_; }

  TestPeerServerC server_;
  std::unique_ptr<ExchangeSimC> exchange_;
  std::string root_;
  pid_t pid_ = -1;
  RuvoLibEndpoint* ctl_ = nullptr;
  uint32_t wpl_ = 0;
  uint32_t facadeUser_ = 0;
};

uint16_t wpltest__net16(const WplBytes& bytes, size_t offset);
uint32_t wpltest__net32(const WplBytes& bytes, size_t offset);
uint32_t wpltest__le32(const WplBytes& bytes, size_t offset);
uint16_t wpltest__le16(const WplBytes& bytes, size_t offset);
// A WAV file built by hand: RIFF/WAVE and the chunks given (id, body).
WplBytes wpltest__riff(const std::vector<std::pair<std::string, WplBytes>>& chunks);
// A format chunk body: tag, channels, rate (bytes per second = rate).
WplBytes wpltest__fmt(uint16_t tag, uint16_t channels, uint32_t rate, size_t size = 16);
// Audio bytes that differ from block to block.
WplBytes wpltest__audio(size_t size, uint8_t seed);
bool wpltest__haveSox();
