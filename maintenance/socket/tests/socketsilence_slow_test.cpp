// Partners that never answer: a subscribe to the socket event handler waits
// its full 30 s, is reported and counts as error 0; a local connection
// offered to another process's listener is reported after 30 s.

#include "support/sktTestSupport.h"

#include "DlSktSignals.h"
#include "testtime.h"

namespace socketsilence_slow_test {

TEST_F(DlSktTest, ASilentEventHandlerIsReportedAfterThirtySeconds) {
  const double answerLate = oseltest__answerWaitLateness(DlBsdSigSubscribeAns, 30000);
  bridge_.setSilent(true);
  EchoSocketC socket;
  DlTypError error = static_cast<DlTypError>(99);
  const double start = testtime__nowMs();
  EXPECT_TRUE(socket.open(error, nullptr));
  EXPECT_EQ("", testtime__once(testtime__nowMs() - start, 30000, answerLate));
  EXPECT_EQ(error, DlTypErrorNone);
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
  // The socket's close asks the handler too; that wait would prove nothing more.
  bridge_.setSilent(false);
}

TEST_F(DlSktOtherListener, AListenerThatNeverAnswersALocalConnectionIsReportedAfterThirtySeconds) {
  answer_ = -1;
  const double answerLate = oseltest__answerWaitLateness(DlSktSigLocalConnectionAns, 30000);
  EchoSocketC socket;
  const DlTypDeviceAddressC terminal(SmPortReferenceC(0x012C), 3);
  const double start = testtime__nowMs();
  EXPECT_EQ(socket.makeLocalConnection(&terminal, DlTypApplicationPortC(static_cast<unsigned short>(1079))), 0u);
  EXPECT_EQ("", testtime__once(testtime__nowMs() - start, 30000, answerLate));
  ASSERT_TRUE(owner_.waitFor(1));
  ASSERT_TRUE(exchange_.waitForReport(28381));
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code != 28381) continue;
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.p1, static_cast<uint32_t>(DlTypFamilyVindral));
    EXPECT_EQ(report.p2, 1079u);
    EXPECT_EQ(report.p3, 0u);
  }
}

}  // namespace
