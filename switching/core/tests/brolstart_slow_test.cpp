// Start-up when the hardware's main process never sends the H2M
// configuration: the switching process waits its limit, reports and goes
// on.

#include "support/brolProgram.h"

#include <chrono>

namespace {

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
  const auto reports = exchange_->reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].severity, 'C');
  EXPECT_EQ(reports[0].code, 20338);
  EXPECT_NE(reports[0].p1, 0u) << "where the configuration was to be stored";
  EXPECT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1));
  EXPECT_TRUE(exchange_->waitFor("raloContProc", 0xE217, 1));
  EXPECT_TRUE(exchange_->waitFor("crMonSwitchProc", 0x6E16, 1));
}

}  // namespace
