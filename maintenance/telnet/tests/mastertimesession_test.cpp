// A monitor session on a satellite: the first synchronisation after login
// and the one that ^S asks for, with this program's own "maSynProc" playing
// both the satellite's and the master's end on one node.

#include "support/telnetTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <unistd.h>

namespace mastertimesession_test {

class TelnetMasterTime : public TelnetTest {
 protected:
  TelnetMasterTime() : TelnetTest(tlntest__satellite()) {}

  void SetUp() override {
    TelnetTest::SetUp();
    ASSERT_TRUE(tlntest__startMaSynProc());
  }
};

TEST_F(TelnetMasterTime, TheSessionMeasuresAtLoginAndOnControlS) {
  const int client = loggedInClient();
  EXPECT_NE(readUntil(client, "MAIN MENU\r\n").find("MAIN MENU"), std::string::npos);
  tlntest__write(client, "\x13");
  const std::string screen = readUntil(client, "Press [Enter] : ");
  const bool accurate = screen.find("\r\n\r\n\tSYNCHRONISATION OK!\r\n") != std::string::npos;
  // One clock at both ends: the loops are short, but a loaded machine may
  // spread them beyond the limits of all three passes.
  EXPECT_TRUE(accurate || screen.find("\r\n\r\n\t!INACCURATE SYNCHRONISATION!\r\n") != std::string::npos) << screen;
  EXPECT_EQ(screen.rfind("\033[01;01H\033[J", 0), 0u) << screen;
  EXPECT_NE(screen.find("\r\n\tMaster time:\t"), std::string::npos) << screen;
  EXPECT_TRUE(screen.find("ms [advance]") != std::string::npos || screen.find("ms [behind]") != std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\r\n\tStandard Error:\t+/-"), std::string::npos) << screen;
  EXPECT_EQ(reports(36036), 0u);
  close(client);
}

}  // namespace
