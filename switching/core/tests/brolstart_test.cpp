// Start-up of brol's switching and auxiliary processes among the exchange's
// peers: handshake, H2M configuration, subscriptions and announcements.

#include "support/brolProgram.h"

#include <csignal>
#include <sys/wait.h>

namespace brolstart_test {

class BrolStart : public BrolProgramTest {};

TEST_F(BrolStart, BothProcessesStartAndTheSwitchingProcessAnnouncesItself)
{
  const ExsimBytes swiAnswer = startUp(swi_);
  const ExsimBytes auxAnswer = startUp(aux_);
  ASSERT_EQ(swiAnswer.size(), 12u);
  ASSERT_EQ(auxAnswer.size(), 12u);
  EXPECT_TRUE(exchange_->waitFor("smUtiWdogProc", 0x1C03, 2)) << "both ask for supervision";
  EXPECT_TRUE(exchange_->waitFor("hdCmpMainProc", 0xB601, 1));
  EXPECT_EQ(exchange_->received("hdCmpMainProc", 0xB601).at(0).size(), 176u);
  EXPECT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1));
  EXPECT_EQ(exchange_->received("osLnhSupervisionProc", 0x0C11).at(0).size(), 8u);
  ASSERT_TRUE(exchange_->waitFor("raloContProc", 0xE217, 1));
  EXPECT_EQ(exchange_->received("raloContProc", 0xE217).at(0).size(), 8u);
  ASSERT_TRUE(exchange_->waitFor("crMonSwitchProc", 0x6E16, 1));
  EXPECT_EQ(exchange_->received("crMonSwitchProc", 0x6E16).at(0).size(), 8u);
  for (const auto& report : reports()) ADD_FAILURE() << "report " << report.severity << " " << report.code;
}

TEST_F(BrolStart, AnUnknownFamilyIsReportedAsUnexpected)
{
  startBoth();
  send(swi_, broltest__signal(0x5001, 8));
  ASSERT_TRUE(exchange_->waitForReport(12));
  const auto report = reports().back();
  EXPECT_EQ(report.severity, 'E');
  EXPECT_EQ(report.p1, 0x5001u);
  EXPECT_NE(report.p2, 0u) << "the sender";
}

TEST_F(BrolStart, SigtermStopsTheProgramWithStatusZero)
{
  startBoth();
  program_.signal(SIGTERM);
  const int status = program_.wait(20000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct RefusedConfigS {
  uint8_t version;
  uint8_t highways;
  uint32_t firstCode;
  uint32_t firstP1, firstP2, firstP3;
};

class BrolRefusedConfig : public BrolProgramTest, public ::testing::WithParamInterface<RefusedConfigS> {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config;
    config.h2mVersion = GetParam().version;
    config.h2mHighways = GetParam().highways;
    return config;
  }
};

TEST_P(BrolRefusedConfig, IsReportedAndStartUpGoesOn)
{
  startBoth();
  ASSERT_TRUE(exchange_->waitForReport(20337));
  const auto reports = BrolProgramTest::reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].severity, 'C');
  EXPECT_EQ(reports[0].code, GetParam().firstCode);
  EXPECT_EQ(reports[0].p1, GetParam().firstP1);
  EXPECT_EQ(reports[0].p2, GetParam().firstP2);
  EXPECT_EQ(reports[0].p3, GetParam().firstP3);
  EXPECT_EQ(reports[1].severity, 'C');
  EXPECT_EQ(reports[1].code, 20337);
  EXPECT_TRUE(exchange_->waitFor("raloContProc", 0xE217, 1));
}

INSTANTIATE_TEST_SUITE_P(Configs, BrolRefusedConfig,
                         ::testing::Values(RefusedConfigS{2, 5, 20336, 5, 5, 2}, RefusedConfigS{1, 4, 20335, 4, 32, 1}));

}  // namespace
