// A satellite whose master time process does not answer: the session goes
// on after the time-out with it reported, and ^S shows the inaccurate
// screen. The 30 s of the time-out are proven between two nodes; here the
// answer is awaited for a second.

#include "support/telnetTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <unistd.h>

namespace mastertime_slow_test {

class TelnetNoMaster : public TelnetTest {
 protected:
  TelnetNoMaster() : TelnetTest(tlntest__satellite()) {}

  void SetUp() override {
    setenv("OSEL_MASTER_TIME_WAIT_MS", "1000", 1);
    TelnetTest::SetUp();
  }
};

TEST_F(TelnetNoMaster, NoAnswerIsReportedAndShownInaccurate) {
  OselRecordingPeerC master{"maSynProc", {{0x9000, nullptr}}};
  ASSERT_TRUE(master.start());
  const int client = loggedInClient();
  EXPECT_NE(readUntil(client, "MAIN MENU\r\n", 40000).find("MAIN MENU"), std::string::npos);
  // The reports travel apart from the session's lines.
  EXPECT_TRUE(exchange_.waitForReport(36036));
  EXPECT_TRUE(exchange_.waitForReport(36037));
  EXPECT_EQ(reports(36036), 1u);
  EXPECT_EQ(reports(36037), 1u);
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code == 36036) {
      EXPECT_EQ(report.severity, 'W');
      EXPECT_EQ(report.p1, OsLibDeviceSynchFacadeC::getCurrentPid());
    }
    if (report.code == 36037) {
      EXPECT_EQ(report.severity, 'W');
      EXPECT_EQ(report.p1, 1077u);
      EXPECT_EQ(report.p3, 0u);
    }
  }
  // The request went to "maSynProc" of this node, which kept it.
  ASSERT_EQ(master.received().size(), 1u);
  const OselBytes request = master.received()[0];
  EXPECT_EQ(request.size(), 68u);
  EXPECT_EQ(ntohl(oseltest__field<uint32_t>(request, 12)), OsLibDeviceSynchFacadeC::getCurrentPid());
  EXPECT_EQ(static_cast<int32_t>(ntohl(oseltest__field<uint32_t>(request, 16))), -2);
  EXPECT_EQ(request[20], 0);

  tlntest__write(client, "\x13");
  EXPECT_EQ(readUntil(client, "Press [Enter] : ", 40000),
            "\033[01;01H\033[J\r\n\r\n\t!INACCURATE SYNCHRONISATION!\r\n\r\n\tMaster time:\t?0ms [??????]"
            "\r\n\tStandard Error:\t+/-0ms\r\n\r\n\tPress [Enter] : ");
  EXPECT_TRUE(exchange_.waitForReport(36036, 2));
  EXPECT_EQ(reports(36036), 2u);
  close(client);
}

}  // namespace
