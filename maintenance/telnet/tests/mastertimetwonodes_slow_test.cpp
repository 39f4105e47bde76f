// Master time between two nodes: this program is the satellite (node 2) on the
// test's kernel server; the master (node 0) is a forked program on a second
// kernel server, linked over loopback, started about 2 s earlier. A link comes
// up within seconds: the test servers' connect delay is short. A master
// without "maSynProc" leaves the satellite waiting 30 s per request.

#include "support/telnetTestSupport.h"

#include "MaSynProcC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhNodeListC.h"
#include "oselalarm.h"
#include "oselstarttime.h"
#include "testpeerschild.h"
#include "testtime.h"
#include "testwait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace mastertimetwonodes_slow_test {

const unsigned short satelliteNode = 2;
const char satelliteName[] = "satellite";
const char masterName[] = "master";
const int linkUpMs = 90000;
const uint32_t supervisionMs = 3000;
const auto masterAhead = std::chrono::milliseconds(2000);

ExchangeSimConfigS satelliteExchange() {
  ExchangeSimConfigS config = tlntest__satellite();
  config.localNode = satelliteNode;
  return config;
}

bool readWithin(int fd, void* into, size_t size, int limitMs) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, limitMs) == 1 && read(fd, into, size) == static_cast<ssize_t>(size);
}

// The master's program: it tells its start time, links to the satellite,
// runs its "maSynProc" if asked, tells when it reaches the satellite, and
// lives until the test closes hold. The exit status names the step that
// failed.
int playMaster(const TestPeerConfigC& config, uint16_t satelliteLinkPort, bool withProcess, int report, int hold) {
  config.useInThisProcess();
  setenv("OSEL_ROOT", config.workingDir().c_str(), 1);
  setenv("OSEL_NO_RT", "1", 1);
  oselalarm_doStaticInitialisaion();
  oseltest__becomeLayerMain("masterMain");
  const timeval started = oselstarttime__get();
  if (write(report, &started, sizeof started) != sizeof started) return 2;
  osLibDeviceSynchFacadeInstallHooks();
  ExchangeSimC exchange;  // node 0, the master
  if (!exchange.start()) return 3;
  OsLnhNodeListC::getInstance().addPeerNode(satelliteNode, satelliteName, true);
  if (!testpeers__createLink(satelliteName, satelliteLinkPort, supervisionMs)) return 4;
  if (withProcess && !tlntest__startMaSynProc()) return 5;
  const std::string satelliteMain = std::string(satelliteName) + "/oselTester";
  if (OsLibDeviceSynchFacadeC::huntWithTmo(satelliteMain.c_str(), linkUpMs) == 0) return 6;
  const char ready = 1;
  if (write(report, &ready, 1) != 1) return 7;
  char ignored;
  while (read(hold, &ignored, 1) > 0) {
  }
  return 0;
}

class TelnetTwoNodes : public TelnetTest {
 protected:
  explicit TelnetTwoNodes(bool masterProcess) : TelnetTest(satelliteExchange()), masterProcess_(masterProcess) {}

  void SetUp() override {
    ASSERT_TRUE(masterServer_.start()) << masterServer_.output();
    int report[2], hold[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(hold, O_CLOEXEC), 0);  // no server started later keeps them open
    const TestPeerConfigC& masterConfig = masterServer_.config();
    const uint16_t satelliteLinkPort = server_.config().linkPort();
    const bool withProcess = masterProcess_;
    master_ = testpeers__forkChild([&] {
      close(report[0]);
      close(hold[1]);
      return playMaster(masterConfig, satelliteLinkPort, withProcess, report[1], hold[0]);
    });
    close(report[1]);
    close(hold[0]);
    fromMaster_ = report[0];
    holdMaster_ = hold[1];
    ASSERT_TRUE(readWithin(fromMaster_, &masterStart_, sizeof masterStart_, 10000));
    std::this_thread::sleep_for(masterAhead);

    TelnetTest::SetUp();
    OsLnhNodeListC::getInstance().addPeerNode(0, masterName, true);
    ASSERT_TRUE(testpeers__createLink(masterName, masterConfig.linkPort(), supervisionMs));
    ASSERT_TRUE(tlntest__startMaSynProc());
    const std::string masterExchange = std::string(masterName) + "/smSysServerProc";
    ASSERT_NE(OsLibDeviceSynchFacadeC::huntWithTmo(masterExchange.c_str(), linkUpMs), 0u);
    char ready = 0;
    ASSERT_TRUE(readWithin(fromMaster_, &ready, 1, linkUpMs)) << "the master reaches this node";
  }

  void TearDown() override {
    TelnetTest::TearDown();
    if (holdMaster_ >= 0) close(holdMaster_);
    if (fromMaster_ >= 0) close(fromMaster_);
    if (master_ > 0) {
      const int status = testpeers__waitChild(master_, testwait__patienceMs);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }

  // How much earlier the master's clock started than this program's.
  long masterLeadMs() const {
    const timeval own = oselstarttime__get();
    return (own.tv_sec - masterStart_.tv_sec) * 1000L + (own.tv_usec - masterStart_.tv_usec) / 1000L;
  }

  // The offset that a result screen shows after "+".
  static long shownOffset(const std::string& screen) {
    const std::string before = "\r\n\tMaster time:\t+";
    const size_t at = screen.find(before);
    return at == std::string::npos ? -1 : std::stol(screen.substr(at + before.size()));
  }

  TestPeerServerC masterServer_;
  pid_t master_ = -1;
  int fromMaster_ = -1;
  int holdMaster_ = -1;
  timeval masterStart_{};

 private:
  bool masterProcess_;
};

// Two programs' clocks on one machine: what the ping-pong measures is the
// difference of their starts, within the loops' spread.
const long toleranceMs = 100;
// A loaded machine may spread the loops beyond all three passes' limits
// once; the measurement is asked again then.
const int attempts = 3;

class TelnetMasterTwoNodes : public TelnetTwoNodes {
 protected:
  TelnetMasterTwoNodes() : TelnetTwoNodes(true) {}
};

TEST_F(TelnetMasterTwoNodes, TheSatelliteMeasuresTheMastersLead) {
  const long lead = masterLeadMs();
  EXPECT_GE(lead, masterAhead.count());
  unsigned standardError = 0, offset = 0;
  MaSynSignEnum sign = MaSynSignNone;
  bool accurate = false;
  for (int attempt = 0; attempt < attempts && !accurate; ++attempt)
    accurate = MaSynProcC::synchronise(standardError, offset, sign);
  EXPECT_TRUE(accurate);
  EXPECT_EQ(sign, MaSynSignAdvance);
  EXPECT_NEAR(static_cast<long>(offset), lead, toleranceMs);

  const int client = loggedInClient();
  EXPECT_NE(readUntil(client, "MAIN MENU\r\n").find("MAIN MENU"), std::string::npos);
  std::string screen;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    tlntest__write(client, "\x13");
    screen = readUntil(client, "Press [Enter] : ");
    if (screen.find("\r\n\r\n\tSYNCHRONISATION OK!\r\n") != std::string::npos) break;
  }
  EXPECT_EQ(screen.rfind("\033[01;01H\033[J\r\n\r\n\tSYNCHRONISATION OK!\r\n\r\n\tMaster time:\t+", 0), 0u) << screen;
  EXPECT_NEAR(shownOffset(screen), lead, toleranceMs) << screen;
  EXPECT_NE(screen.find("ms [advance]\r\n\tStandard Error:\t+/-"), std::string::npos) << screen;
  EXPECT_EQ(reports(36036), 0u);
  close(client);
}

class TelnetNoMasterProcess : public TelnetTwoNodes {
 protected:
  TelnetNoMasterProcess() : TelnetTwoNodes(false) {}
};

TEST_F(TelnetNoMasterProcess, TheSatelliteGivesUpAfterThirtySeconds) {
  // The login's own measurement runs into the time-out first, here a short
  // one; the one that ^S asks for below waits the full 30 s.
  const double answerLate = oseltest__answerWaitLateness(0x9000, 30000);
  setenv("OSEL_MASTER_TIME_WAIT_MS", "1000", 1);
  const int client = loggedInClient();
  EXPECT_NE(readUntil(client, "MAIN MENU\r\n", 40000).find("MAIN MENU"), std::string::npos);
  // The reports travel apart from the session's lines.
  EXPECT_TRUE(exchange_.waitForReport(36036));
  EXPECT_TRUE(exchange_.waitForReport(36037));
  EXPECT_EQ(reports(36036), 1u);
  EXPECT_EQ(reports(36037), 1u);
  unsetenv("OSEL_MASTER_TIME_WAIT_MS");

  const double asked = testtime__nowMs();
  tlntest__write(client, "\x13");
  EXPECT_EQ(readUntil(client, "Press [Enter] : ", 40000),
            "\033[01;01H\033[J\r\n\r\n\t!INACCURATE SYNCHRONISATION!\r\n\r\n\tMaster time:\t?0ms [??????]"
            "\r\n\tStandard Error:\t+/-0ms\r\n\r\n\tPress [Enter] : ");
  EXPECT_EQ("", testtime__once(testtime__nowMs() - asked, 30000, answerLate));
  ASSERT_TRUE(exchange_.waitForReport(36036, 2));
  ASSERT_EQ(reports(36036), 2u);
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code != 36036) continue;
    EXPECT_EQ(report.severity, 'W');
    EXPECT_EQ(report.p1, OsLibDeviceSynchFacadeC::getCurrentPid());
    EXPECT_EQ(report.p2, 0u);
    EXPECT_EQ(report.p3, 0u);
  }
  close(client);
}

}  // namespace
