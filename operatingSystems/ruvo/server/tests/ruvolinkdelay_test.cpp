// The delay a link waits before it connects out, read from the server's
// timer trace: the built-in one, and the short one of the test setting that
// the tests of linked servers use.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "support/ruvoLinkSupport.h"
#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvolinkdelay_test {

struct TimerS {
  uint32_t ms;
  std::string func;
};

// Every timer the link entry set, in order: "setFunc_nScounterDown" lines.
std::vector<TimerS> timersSet(const std::string& log) {
  static const std::regex line("setFunc_nScounterDown time= *([0-9]+) milliSec  func=(0x[0-9A-Fa-f]+)");
  std::vector<TimerS> timers;
  std::istringstream lines(log);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (std::regex_search(text, match, line)) timers.push_back({uint32_t(std::stoul(match[1])), match[2]});
  }
  return timers;
}

// The connect delays among them: the first timer is the 2-second check set
// at the start; every timer with another function is a connect.
std::vector<uint32_t> connectDelays(const std::vector<TimerS>& timers) {
  std::vector<uint32_t> delays;
  for (const TimerS& timer : timers) {
    if (timer.func != timers.front().func) delays.push_back(timer.ms);
  }
  return delays;
}

struct DelayCaseS {
  const char* name;
  uint32_t settingMs;  // 0: not set
  uint32_t lowestMs;
  uint32_t highestMs;
  size_t draws;  // waited for; each follows a refused connect and a 2-second check
};

void PrintTo(const DelayCaseS& c, std::ostream* os) { *os << c.name; }

class RuvoLinkDelay : public ::testing::TestWithParam<DelayCaseS> {};

TEST_P(RuvoLinkDelay, IsDrawnAfreshWithinItsRangeWhileNoPeerAnswers) {
  const DelayCaseS& c = GetParam();
  RuvoServerOptionsS options;
  options.linkPort = ruvoTest__freePort();
  options.printChannels = "print 0xD7 syslog\n";
  options.linkDelayMs = c.settingMs;
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  auto cfg = ruvoTest__module(server, "cfg");
  ASSERT_TRUE(cfg);
  const uint32_t cfgSpid = cfg->openProcess("linkcfg");
  // Nothing listens at the peer's port: every connect is refused.
  RuvoTestLinkResultS created = ruvoTest__createLink(*cfg, cfgSpid, "toX", ruvoTest__freePort(), "nodeX", 3000);
  ASSERT_EQ(0, created.connection);
  ASSERT_EQ(0, created.link);

  std::vector<TimerS> timers;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (connectDelays(timers = timersSet(server.syslogText())).size() < c.draws &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(timers.empty());
  EXPECT_EQ(2000u, timers.front().ms);
  const std::vector<uint32_t> delays = connectDelays(timers);
  ASSERT_GE(delays.size(), c.draws) << server.syslogText();
  for (uint32_t ms : delays) {
    EXPECT_GE(ms, c.lowestMs);
    EXPECT_LE(ms, c.highestMs);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, RuvoLinkDelay,
                         ::testing::Values(DelayCaseS{"builtIn", 0, 5000, 37767, 1},
                                           DelayCaseS{"testSetting", 300, 300, 600, 3},
                                           DelayCaseS{"outOfRangeIsIgnored", 5001, 5000, 37767, 1}),
                         [](const ::testing::TestParamInfo<DelayCaseS>& info) { return info.param.name; });

}  // namespace
