// Telnet login of a monitor session against a real kernel server, the
// socket bridge and a peer playing the access-control process: the opening
// negotiation, the dialogue, the request's bytes, refusals and the logout.

#include "support/telnetTestSupport.h"

#include "IaTlnServerParserC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "testtime.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace login_test {

const std::string opening = tlntest__bytes({255, 254, 1, 255, 251, 1, 255, 251, 3});
const std::string clearScreen = "\033[01;01H\033[J";
const std::string refusal = "\r\nSorry, incorrect login\r\n";

uint32_t net32(const AcmPeerBytes& bytes, size_t at) { return ntohl(oseltest__field<uint32_t>(bytes, at)); }
uint16_t net16(const AcmPeerBytes& bytes, size_t at) { return ntohs(oseltest__field<uint16_t>(bytes, at)); }

class TelnetLogin : public TelnetTest {
 protected:
  double closeLateness(unsigned ms);
};

TEST_F(TelnetLogin, NegotiationDialogueAndTheRequestAtItsOffsets) {
  const int client = connectClient();
  ASSERT_GE(client, 0);
  EXPECT_EQ(readUntil(client, opening), opening);
  // The terminal's answers to WILL ECHO and WILL SUPPRESS-GO-AHEAD.
  tlntest__write(client, tlntest__bytes({255, 253, 1, 255, 253, 3}));
  const std::string prompt = "Username: " + tlntest__bytes({255, 251, 3});
  EXPECT_EQ(readUntil(client, prompt), prompt);
  tlntest__write(client, "admin\r\n");
  EXPECT_EQ(readUntil(client, "Password: "), "admin\r\nPassword: ");
  tlntest__write(client, "secret\r");
  EXPECT_EQ(readUntil(client, "MAIN MENU\r\n"), "******\r\n" + clearScreen + "MAIN MENU\r\n");

  ASSERT_EQ(acm_.received(0xAA31).size(), 1u);
  const AcmPeerBytes login = acm_.received(0xAA31)[0];
  EXPECT_EQ(login.size(), 356u);
  EXPECT_EQ(net32(login, 8), OsLibDeviceSynchFacadeC::getCurrentPid());
  EXPECT_EQ(net16(login, 12), 0);  // the exchange's local node
  EXPECT_EQ(AcmPeerC::user(login), "admin");
  EXPECT_EQ(AcmPeerC::password(login), "secret");
  EXPECT_EQ(net16(login, 340), 4);
  EXPECT_EQ(net16(login, 342), 0);
  EXPECT_EQ(net16(login, 344), 0);
  EXPECT_EQ(net32(login, 348), 0x7F000001u);

  // The menu tree: a reply, the next screen, leaving the monitor.
  tlntest__write(client, "q\r");
  EXPECT_EQ(readUntil(client, "main?\r\n"), "q\r\nmain?\r\n");
  tlntest__write(client, "s\r");
  EXPECT_EQ(readUntil(client, "SUB MENU\r\n"), "s\r\n" + clearScreen + "SUB MENU\r\n");
  tlntest__write(client, "b\r");
  EXPECT_EQ(readUntil(client, "MAIN MENU\r\n"), "b\r\n" + clearScreen + "MAIN MENU\r\n");
  tlntest__write(client, "x\r");
  EXPECT_EQ(readUntil(client, ""), "x\r\nGoodbye - Main\n\r\r\n");

  // The logout when the session is gone.
  ASSERT_TRUE(acm_.waitFor(0xAA02, 1));
  const AcmPeerBytes logout = acm_.received(0xAA02)[0];
  EXPECT_EQ(logout.size(), 84u);
  EXPECT_EQ(net32(logout, 8), OsLibDeviceSynchFacadeC::getCurrentPid());
  EXPECT_EQ(AcmPeerC::user(logout), "admin");
  EXPECT_EQ(net16(logout, 80), 4);
  EXPECT_EQ(logout[82], 0);
  EXPECT_EQ(TestMonitorC::current, nullptr);
  close(client);
}

// How late the socket processes close a connection asked to close after
// ms, seen as the tests see a refused login's close.
double TelnetLogin::closeLateness(unsigned ms) {
  const int client = connectClient();
  if (client < 0) return 0;
  readUntil(client, opening);
  double lateness = 0;
  if (TestMonitorC::current != nullptr) {
    const double askedAt = testtime__nowMs();
    TestMonitorC::current->closeAfter(ms);
    EXPECT_EQ(readUntil(client, ""), "");
    lateness = testtime__lateness({testtime__nowMs() - askedAt}, ms);
  }
  EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
  close(client);
  return lateness;
}

TEST_F(TelnetLogin, RefusedLoginsAreToldAndClosedAfterThreeSeconds) {
  struct CaseS {
    const char* name;
    AcmPeerC::AnswerE answer;
    std::string user;
    std::string expectedUser;  // as the request carries it
    size_t noAnswerReports;
  };
  const std::string longUser(65, 'u');
  const CaseS cases[] = {
      {"wrong password", AcmPeerC::AnswerE::Checked, "admin", "admin", 0},
      {"no answer", AcmPeerC::AnswerE::Silent, "admin", "admin", 1},
      {"short answer", AcmPeerC::AnswerE::Short, "admin", "admin", 1},
      {"user of 65 characters", AcmPeerC::AnswerE::Checked, longUser, "", 0},
  };
  const double closeLate = closeLateness(3000);
  const double answerLate = oseltest__answerWaitLateness(0xAA32, 4000);
  size_t requests = 0;
  size_t noAnswers = 0;
  std::vector<double> closes;
  double refusing = 0;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    acm_.setAnswer(row.answer);
    const int client = connectClient();
    ASSERT_GE(client, 0);
    readUntil(client, opening);
    tlntest__write(client, tlntest__bytes({255, 253, 1}));
    readUntil(client, "Username: ");
    tlntest__write(client, row.user + "\r");
    readUntil(client, "Password: ");
    // Every row but the last gets the right password, which the peer takes
    // only when it checks; the 65-character user is refused for its password.
    const double passwordAt = testtime__nowMs();
    tlntest__write(client, row.answer == AcmPeerC::AnswerE::Checked ? "wrong\r" : "secret\r");
    const std::string told = readUntil(client, refusal);
    const double refusedAt = testtime__nowMs();
    EXPECT_NE(told.find(refusal), std::string::npos) << told;
    if (row.answer == AcmPeerC::AnswerE::Silent) {
      // A silent access control is given up after 4000 ms.
      EXPECT_EQ("", testtime__once(refusedAt - passwordAt, 4000, answerLate));
    } else {
      EXPECT_LE(refusedAt - passwordAt, 8000);
    }
    // A second password after the refusal goes nowhere.
    tlntest__write(client, "secret\r");
    const std::string rest = readUntil(client, "");
    const double closedAt = testtime__nowMs();
    EXPECT_EQ(rest, "");
    // Closed 3000 ms after the refusal: not before 3000 ms after the
    // password, which came before it.
    EXPECT_GE(closedAt - passwordAt, 3000) << "closed before its 3000 ms";
    closes.push_back(closedAt - refusedAt);
    if (row.answer != AcmPeerC::AnswerE::Silent) refusing = std::max(refusing, refusedAt - passwordAt);
    ++requests;
    ASSERT_EQ(acm_.received(0xAA31).size(), requests);
    EXPECT_EQ(AcmPeerC::user(acm_.received(0xAA31).back()), row.expectedUser);
    noAnswers += row.noAnswerReports;
    EXPECT_EQ(reports(36156), noAnswers);
    EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
    close(client);
  }
  // One close the loaded machine held up moves no median; a slow one moves
  // them all. Seen from the refusal, a close may look early by as long as
  // a prompt refusal took.
  EXPECT_EQ("", testtime__once(testtime__median(closes), 3000, closeLate, refusing));
  // Nobody logged in, so nobody logged out.
  EXPECT_TRUE(acm_.received(0xAA02).empty());
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code != 36156) continue;
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.p3, 1u);
  }
}

TEST_F(TelnetLogin, OverlongLinesAreRefusedUnaskedAndTheEchoOfABufferIsOneSend) {
  struct CaseS {
    const char* name;
    std::string user;
    std::string password;
    bool asked;  // the access-control process gets the request
  };
  const size_t limit = IaTlnServerParserC::loginLineLimit;
  const CaseS cases[] = {
      {"user at the limit", std::string(limit, 'u'), "wrong", true},
      {"password at the limit", "admin", std::string(limit, 'p'), true},
      // The right password: only the length refuses these.
      {"user past the limit", std::string(limit + 1, 'u'), "secret", false},
      {"password past the limit", "admin", "secret" + std::string(limit, 'p'), false},
      {"user of two buffers", std::string(6000, 'u'), "secret", false},
  };
  acm_.setAnswer(AcmPeerC::AnswerE::Checked);
  size_t requests = 0;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    const int client = connectClient();
    ASSERT_GE(client, 0);
    readUntil(client, opening);
    tlntest__write(client, tlntest__bytes({255, 253, 1}));
    readUntil(client, "Username: ");
    bridge_.forget();
    tlntest__write(client, row.user + "\r");
    const std::string kept = row.user.substr(0, limit);
    EXPECT_EQ(readUntil(client, "Password: "), kept + "\r\nPassword: ");
    EXPECT_EQ(tlntest__sendLengths(bridge_), (std::vector<size_t>{kept.size(), 12}));
    bridge_.forget();
    tlntest__write(client, row.password + "\r");
    const std::string stars(std::min(row.password.size(), limit), '*');
    EXPECT_EQ(readUntil(client, refusal), stars + refusal);
    EXPECT_EQ(tlntest__sendLengths(bridge_), (std::vector<size_t>{stars.size(), refusal.size()}));
    requests += row.asked ? 1 : 0;
    ASSERT_EQ(acm_.received(0xAA31).size(), requests);
    if (row.asked) {
      EXPECT_EQ(AcmPeerC::password(acm_.received(0xAA31).back()), row.password);
    }
    close(client);
    EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
  }
  EXPECT_TRUE(acm_.received(0xAA02).empty());
}

TEST_F(TelnetLogin, CodesUpToNineLetTheUserIn) {
  struct CaseS {
    uint16_t code;
    bool in;
  };
  const CaseS cases[] = {{9, true}, {10, false}};
  size_t logouts = 0;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.code);
    acm_.answerAlways(row.code);
    const int client = loggedInClient("any");
    const std::string told = readUntil(client, row.in ? "MAIN MENU\r\n" : refusal);
    EXPECT_EQ(told.find("MAIN MENU\r\n") != std::string::npos, row.in) << told;
    EXPECT_EQ(told.find(refusal) != std::string::npos, !row.in) << told;
    tlntest__write(client, tlntest__bytes({3}));
    EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
    // Only a session that was let in logs out.
    logouts += row.in ? 1 : 0;
    EXPECT_TRUE(acm_.waitFor(0xAA02, logouts, 1000) || logouts == 0);
    EXPECT_EQ(acm_.received(0xAA02).size(), logouts);
    close(client);
  }
}

}  // namespace

namespace login_test {

// The system log written to a file of a directory of its own, named
// before anything is logged.
class TelnetSecrets : public TelnetTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tlnsyslog.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    logDir_ = pattern;
    setenv("OSEL_SYSLOG_FILE", (logDir_ + "/syslog").c_str(), 1);
    TelnetTest::SetUp();
  }
  void TearDown() override {
    TelnetTest::TearDown();
    std::filesystem::remove_all(logDir_);
  }

  std::string logDir_;
};

TEST_F(TelnetSecrets, NoPasswordByteIsLoggedOrReported) {
  // A refused and an accepted password; each is distinctive.
  for (const char* password : {"Qv7wrongPw", "secret"}) {
    acm_.setAnswer(AcmPeerC::AnswerE::Checked);
    const int client = loggedInClient(password);
    readUntil(client, std::string(password) == "secret" ? "MAIN MENU\r\n" : "Sorry, incorrect login\r\n");
    tlntest__write(client, tlntest__bytes({3}));
    readUntil(client, "");
    EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
    close(client);
  }
  ASSERT_EQ(acm_.received(0xAA31).size(), 2u);
  const std::string log = oseltest__exists(logDir_ + "/syslog") ? oseltest__readFile(logDir_ + "/syslog") : "";
  std::vector<std::string> lines = oseltest__ramlogLines();
  const std::vector<std::string> errors = oseltest__errorLines();
  lines.insert(lines.end(), errors.begin(), errors.end());
  lines.push_back(log);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Qv7wrongPw"), std::string::npos) << line;
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    EXPECT_NE(report.code, 36155);
    EXPECT_NE(report.code, 36156);
  }
}

}  // namespace
