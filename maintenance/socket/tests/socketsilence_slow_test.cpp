// A socket event handler that never answers: the subscribe waits its full
// 30 s, is reported and counts as error 0.

#include "support/sktTestSupport.h"

#include <chrono>

namespace {

TEST_F(DlSktTest, ASilentEventHandlerIsReportedAfterThirtySeconds) {
  bridge_.setSilent(true);
  EchoSocketC socket;
  DlTypError error = static_cast<DlTypError>(99);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(socket.open(error, nullptr));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error, DlTypErrorNone);
  EXPECT_GE(waited, std::chrono::milliseconds(29900));
  ASSERT_TRUE(exchange_.waitForReport(28380));
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code != 28380) continue;
    EXPECT_EQ(report.severity, 'W');
    EXPECT_EQ(report.p1, static_cast<uint32_t>(bridge_.received(0x4B01).at(0)[8] |
                                               bridge_.received(0x4B01)[0][9] << 8 |
                                               bridge_.received(0x4B01)[0][10] << 16 |
                                               static_cast<uint32_t>(bridge_.received(0x4B01)[0][11]) << 24));
    EXPECT_EQ(report.p2, 0u);  // the kind: subscribe
  }
}

}  // namespace
