#pragma once
// The test's own thread as a process of brol's layer against a private
// kernel server, for the switching side's parts that run in whichever
// thread calls them. The system manager (answering as the real one, or
// silent) and the error process are played by peers.

#include "support/oselLayerProcess.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SwiReportS {
  char severity;
  uint16_t code;
  uint32_t p1, p2, p3;
};

class SwiLayerTest : public OselLayerProcessTest {
 protected:
  // A system manager that never answers.
  virtual bool smSilent() const { return false; }

  void SetUp() override;
  void TearDown() override;

  // How many service requests of the type the system manager got.
  size_t asked(uint32_t type) const;
  // The error reports received so far.
  std::vector<SwiReportS> reports() const;
  // The reports from index from on, once count of them came (all there
  // are after a short quiet time).
  std::vector<SwiReportS> reportsFrom(size_t from, size_t count) const;

  std::unique_ptr<OselRecordingPeerC> systemManager_;
  std::unique_ptr<OselRecordingPeerC> errors_;
};

// The simulated exchange's country, and the port reference the system
// manager gives virtual port number n (100 + n) and the audio player.
extern const char swiTestCountry[];
const uint16_t swiTestAudioPlayerPortRef = 0x77;
