// Start-up when the hardware's main process never sends the H2M
// configuration, or the system manager never answers: each wait ends at
// its limit and start-up goes on.

#include "support/brolProgram.h"

#include <chrono>

namespace brolstart_slow_test {

class BrolSilentHardware : public BrolProgramTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config;
    config.hardwareSilent = true;
    return config;
  }
};

TEST_F(BrolSilentHardware, IsReportedAfterTwentySecondsAndStartUpGoesOn)
{
  ASSERT_FALSE(startUp(swi_).empty());
  const auto started = std::chrono::steady_clock::now();
  ASSERT_FALSE(startUp(aux_).empty());
  ASSERT_TRUE(exchange_->waitFor("hdCmpMainProc", 0xB601, 1));
  ASSERT_TRUE(exchange_->waitForReport(20338, 1, 30000));
  const auto waitedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(waitedMs, 19900);
  const auto reports = BrolProgramTest::reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].severity, 'C');
  EXPECT_EQ(reports[0].code, 20338);
  EXPECT_NE(reports[0].p1, 0u) << "where the configuration was to be stored";
  EXPECT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1));
  EXPECT_TRUE(exchange_->waitFor("raloContProc", 0xE217, 1));
  EXPECT_TRUE(exchange_->waitFor("crMonSwitchProc", 0x6E16, 1));
}

class BrolSilentSystemManager : public BrolProgramTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config;
    config.smSilent = true;
    return config;
  }

  // What is proven is what is asked and reported, not how long a question
  // waits: brol waits a short time for the answers that never come.
  void SetUp() override
  {
    setenv("OSEL_SM_REPLY_WAIT_MS", "1000", 1);
    BrolProgramTest::SetUp();
  }

  size_t asked(uint32_t type) const
  {
    size_t n = 0;
    for (const ExsimBytes& request : exchange_->received("smSysServerProc", 0x9E03))
      n += broltest__net32(request, 8) == type ? 1 : 0;
    return n;
  }
};

TEST_F(BrolSilentSystemManager, TheSatelliteFlagIsAskedOnceAndTheCountryFileIsMissed)
{
  ASSERT_FALSE(startUp(swi_).empty());
  // The auxiliary process asks for the country before it confirms.
  ASSERT_FALSE(startUp(aux_, 2, 30000).empty());
  // Country, then the satellite flag for the container, then for music on
  // hold the local node (asked again, as none is known) around the audio
  // player's port: one wait each.
  ASSERT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1, 140000));
  EXPECT_TRUE(exchange_->waitFor("raloContProc", 0xE217, 1));
  EXPECT_EQ(asked(10), 1u) << "the switch manager takes the container's false without asking";
  EXPECT_EQ(asked(12), 3u) << "the country, once by each process and once more for its tone rhythms";
  ASSERT_TRUE(exchange_->waitForReport(20358));
  ASSERT_TRUE(exchange_->waitForReport(20361));
  ASSERT_TRUE(exchange_->waitForReport(20360));
  for (const auto& report : reports()) {
    EXPECT_EQ(report.severity, 'E');
    // Music on hold asks for the local node, which never comes: the
    // system manager's facade reports the asking process.
    if (report.code == 4437) continue;
    // The tone rhythms' report names the country, here the undefined one.
    EXPECT_EQ(report.p1, report.code == 20360 ? 55u : 65535u) << report.code << ": the file of no country does not open";
    EXPECT_EQ(report.p2 + report.p3, 0u);
  }
}

}  // namespace
