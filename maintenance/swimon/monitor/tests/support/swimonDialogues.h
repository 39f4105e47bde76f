#pragma once
// Scripted dialogues with brol's switch-monitor session, and an exchange
// whose audio player port and DSP wave channels let "rt" record.

#include "support/swimonBrol.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

inline const std::string swimonMenu = "Switching monitor main menu:";

struct StepS {
  const char* typed;
  std::string answer;  // what follows the echo, up to the next input
  // What comes after it on its own time (another process's answer), before
  // the next input; nothing when empty.
  std::string later = {};
};

class SwiMonDialogues : public SwiMonBrolTest {
 protected:
  // How far text starts with whole trace lines ("[Ace   ] ..." and the like,
  // and the switch manager's time-stamped start and end of a command) and
  // line ends: those of the trace lines, and the one that ends a line of
  // the step before, read only up to its text.
  static size_t lateTraceLines(const std::string& text)
  {
    size_t at = 0;
    for (;;) {
      const size_t start = text.find_first_not_of("\r\n", at);
      if (start == std::string::npos) return at;
      const size_t end = text.find("\r\n", start);
      if (end == std::string::npos) return start;
      const std::string line = text.substr(start, end - start);
      const bool stamped = isdigit(static_cast<unsigned char>(line[0])) &&
                           (line.find(" Start NodeId ") != std::string::npos || line.find(" End   NodeId ") != std::string::npos);
      if (line[0] != '[' && !stamped) return start;
      at = end + 2;
    }
  }
  // Everything read.
  std::string run(int client, const std::vector<StepS>& steps)
  {
    std::string all;
    for (const StepS& step : steps) {
      SCOPED_TRACE(step.typed);
      type(client, std::string(step.typed) + "\r");
      const std::string expected = std::string(step.typed) + "\r\n" + step.answer;
      const std::string read = readUntil(client, expected);
      // Trace lines of the step before are printed on their own time and
      // may come ahead of this echo; nothing else may.
      const std::string got = read.substr(std::min(read.find(expected), lateTraceLines(read)));
      EXPECT_EQ(got.substr(0, expected.size()), expected) << "all read: " << read;
      std::string rest = got.substr(std::min(got.size(), expected.size()));
      const size_t restRead = rest.size();
      // The rest of a menu shown, up to its prompt.
      if (step.answer.find(swimonMenu) != std::string::npos && rest.find("Your choice, please: ") == std::string::npos)
        rest += readUntil(client, "Your choice, please: ");
      // Read here, so that it cannot come ahead of the next echo.
      if (!step.later.empty() && rest.find(step.later) == std::string::npos) rest += readUntil(client, step.later);
      EXPECT_NE(rest.find(step.later), std::string::npos) << "all read after the answer: " << rest;
      all += read + rest.substr(restRead);
    }
    return all;
  }
};

// The exchange has an audio player port and the DSP wave channels: "rt"
// records through brol's audio player and wave player.
class SwiMonRecorder : public SwiMonDialogues {
 protected:
  static constexpr uint16_t audioPort = 0x77;
  void board(ExchangeSimConfigS& config, DspPeerDspS& baseplate) const override
  {
    config.ports[audioPort] = {13, 0};
    baseplate.counts[80] = 4;
  }
  void SetUp() override
  {
    SwiMonDialogues::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(startUp("crWplWavePlayerProc"));
  }
  // The DSP recorders started (0x4710) or stopped (0x4711) so far.
  size_t recorderSignals(uint32_t number) const
  {
    size_t count = 0;
    for (const DspPeerEventS& event : dsps_->eventsOf("signal")) count += swimontest__word(event.bytes, 0) == number;
    return count;
  }
  size_t recorderStarts() const { return recorderSignals(0x4710); }
  // The driver's last block of a recording: audio bytes of A-law silence.
  ExsimBytes lastBlock(uint16_t channel, size_t audio) const
  {
    ExsimBytes block = swimontest__signal(0x4715, 40 + audio);
    swimontest__put16(block, 24, audioPort);
    swimontest__put16(block, 26, channel);
    swimontest__put32(block, 32, static_cast<uint32_t>(audio));
    std::fill(block.begin() + 36, block.begin() + 36 + long(audio), 0xD5);
    return block;
  }
};
