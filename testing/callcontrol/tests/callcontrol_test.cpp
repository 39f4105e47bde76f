// run.sh's call control, two rounds against the system as run.sh starts it:
// every step succeeds, the RTP that ralo relays arrives unchanged, the call
// recording is a WAV file that soxi reads, and the second round leaves the
// slot statistics as the first did.

#include "support/runningSystem.h"

#include "callstory.h"
#include "testpeerschild.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace {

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

}  // namespace

TEST_F(CallControl, TwoRoundsOfTheDaySucceedEndToEnd)
{
  const pid_t peer = run("testing/callcontrol/callcontrol", "callcontrol", {"2", "0"});
  const int status = testpeers__waitChild(peer, 4 * runningPatienceMs);
  const std::string out = output("callcontrol");
  ASSERT_EQ(status, 0) << out;
  EXPECT_TRUE(linesWith(out, "FAILED").empty()) << out;
  EXPECT_EQ(linesWith(out, "every step succeeded").size(), 2u) << out;
  // Each step names what was asked and how brol answered.
  EXPECT_FALSE(linesWith(out, "round 1: 10/1 holds; 10/2 hears the hold tone (0x6C14): brol done").empty()) << out;
  EXPECT_FALSE(linesWith(out, "round 2: 10/3 added: a conference of three (0x6C0D): brol done").empty()) << out;
  const std::vector<std::string> relayed = linesWith(out, "RTP relayed by ralo");
  ASSERT_EQ(relayed.size(), 2u) << out;
  for (const std::string& line : relayed)
    EXPECT_TRUE(std::regex_search(line, std::regex("plain to SRTP (\\d+) sent, \\1 arrived, \\1 unchanged; "
                                                   "SRTP to plain (\\d+) sent, \\2 arrived, \\2 unchanged")))
        << line;
  EXPECT_FALSE(linesWith(out, "as in the round before").empty()) << "the second round's slots came back: " << out;

  const std::string wav = root_ + callstory::recordingBase + "_1.wav";
  ASSERT_EQ(linesWith(out, "WAV file written: " + wav).size(), 2u) << out;
  const std::string info = command("soxi " + wav);
  EXPECT_NE(info.find("Sample Rate    : 8000"), std::string::npos) << info;
  EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
  EXPECT_NE(info.find("A-law"), std::string::npos) << info;
  EXPECT_GT(std::stod(command("soxi -D " + wav)), 1.0) << "seconds recorded";
}
