// run.sh's call control, one round against the system as run.sh starts it:
// every step succeeds, the RTP that ralo relays arrives unchanged, the call
// recording is a WAV file that soxi reads, and the slot statistics show
// nothing refused.

#include "support/runningSystem.h"

#include "callstory.h"
#include "testpeerschild.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace callcontrol_test {

class CallControl : public RunningSystemTest {};

std::string command(const std::string& line)
{
  std::string out;
  FILE* pipe = popen((line + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.find(part) != std::string::npos) lines.push_back(line);
  return lines;
}

TEST_F(CallControl, ARoundOfTheDaySucceedsEndToEnd)
{
  const pid_t peer = run("testing/callcontrol/callcontrol", "callcontrol", {"1"});
  const int status = testpeers__waitChild(peer, 4 * runningPatienceMs);
  const std::string out = output("callcontrol");
  ASSERT_EQ(status, 0) << out;
  EXPECT_TRUE(linesWith(out, "FAILED").empty()) << out;
  EXPECT_EQ(linesWith(out, "round 1: every step succeeded").size(), 1u) << out;
  // Each step names what was asked and how brol answered.
  EXPECT_FALSE(linesWith(out, "round 1: 10/1 holds; 10/2 hears the hold tone (0x6C14): brol done").empty()) << out;
  EXPECT_FALSE(linesWith(out, "round 1: 10/3 added: a conference of three (0x6C0D): brol done").empty()) << out;
  EXPECT_FALSE(linesWith(out, "round 1: media proxy 60/2 freed (0x6C03): brol done").empty()) << out;
  const std::vector<std::string> relayed = linesWith(out, "RTP relayed by ralo");
  ASSERT_EQ(relayed.size(), 1u) << out;
  EXPECT_TRUE(std::regex_search(relayed[0], std::regex("\\(plain to SRTP\\) 100 sent, 100 arrived, 100 unchanged"
                                                       ".*\\(SRTP to plain\\) 100 sent, 100 arrived, 100 unchanged")))
      << relayed[0];
  // The slots: as many before as after, none refused.
  const std::vector<std::string> slots = linesWith(out, "slot statistics: ");
  ASSERT_EQ(slots.size(), 2u) << out;
  std::smatch before, after;
  ASSERT_TRUE(std::regex_search(slots[0], before, std::regex("(\\d+) slots, \\d+ taken so far")));
  ASSERT_TRUE(
      std::regex_search(slots[1], after, std::regex("(\\d+) slots, \\d+ taken and given back this round, 0 refused")));
  EXPECT_EQ(before[1], after[1]);

  const std::string wav = root_ + callstory::recordingBase + "_1.wav";
  ASSERT_EQ(linesWith(out, "WAV file written: " + wav).size(), 1u) << out;
  const std::string info = command("soxi " + wav);
  EXPECT_NE(info.find("Sample Rate    : 8000"), std::string::npos) << info;
  EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
  EXPECT_NE(info.find("A-law"), std::string::npos) << info;
  EXPECT_GT(std::stod(command("soxi -D " + wav)), 1.0) << "seconds recorded";
}

}  // namespace
