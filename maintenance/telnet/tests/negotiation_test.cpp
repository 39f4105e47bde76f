// Raw telnet bytes from a client to a monitor session: commands cut off at
// a buffer's end, escaped bytes, several login lines in one packet, options
// answered once, a terminal that echoes itself and a local terminal.

#include "support/telnetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace negotiation_test {

const std::string opening = tlntest__bytes({255, 254, 1, 255, 251, 1, 255, 251, 3});

using TelnetBytes = TelnetTest;

TEST_F(TelnetBytes, CommandsInTheUsersBytes) {
  struct CaseS {
    const char* name;
    std::vector<std::string> chunks;  // each sent once the echo of the one before came
    std::string line;                 // what reaches the session's command
    size_t unknownCommands;           // 'W' 38154
  };
  const CaseS cases[] = {
      {"IAC WILL cut off", {"ab" + tlntest__bytes({255, 251}), "cd\r"}, "abcd\r", 0},
      {"a lone IAC at the end", {"ab" + tlntest__bytes({255}), "\r"}, "ab\xff\r", 0},
      {"IAC IAC", {"a" + tlntest__bytes({255, 255}) + "b\r"}, "ab\r", 1},
      {"NOP, data mark and interrupt", {"a" + tlntest__bytes({255, 241, 255, 242, 255, 244}) + "b\r"}, "ab\r", 0},
  };
  const int client = loggedInClient();
  readUntil(client, "MAIN MENU\r\n");
  size_t unknown = 0;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    TestMonitorC::lines.clear();
    for (const std::string& chunk : row.chunks) {
      tlntest__write(client, chunk);
      readUntil(client, "", 300);
    }
    EXPECT_TRUE(pumpUntil([&] { return !TestMonitorC::lines.empty(); }));
    ASSERT_EQ(TestMonitorC::lines.size(), 1u);
    EXPECT_EQ(TestMonitorC::lines[0], row.line);
    unknown += row.unknownCommands;
    EXPECT_TRUE(exchange_.waitForReport(38154, unknown, 1000) || unknown == 0);
    EXPECT_EQ(reports(38154), unknown);
  }
  for (const ExchangeSimC::ReportS& report : exchange_.reports())
    if (report.code == 38154) {
      EXPECT_EQ(report.severity, 'W');
      EXPECT_EQ(report.p1, 255u);
    }
  close(client);
}

TEST_F(TelnetBytes, UserAndPasswordInOnePacketTakeOnlyTheUser) {
  const int client = connectClient();
  readUntil(client, opening);
  tlntest__write(client, tlntest__bytes({255, 253, 1}));
  readUntil(client, "Username: ");
  tlntest__write(client, "admin\rsecret\r");
  EXPECT_EQ(readUntil(client, "Password: "), "admin\r\nPassword: ");
  EXPECT_EQ(readUntil(client, "", 500), "");
  EXPECT_TRUE(acm_.received(0xAA31).empty());
  tlntest__write(client, "secret\r");
  EXPECT_NE(readUntil(client, "MAIN MENU\r\n").find("MAIN MENU"), std::string::npos);
  ASSERT_EQ(acm_.received(0xAA31).size(), 1u);
  EXPECT_EQ(AcmPeerC::password(acm_.received(0xAA31)[0]), "secret");
  close(client);
}

TEST_F(TelnetBytes, OptionsAreAnsweredOnceAndATerminalThatEchoesIsNotEchoed) {
  const int client = connectClient();
  EXPECT_EQ(readUntil(client, opening), opening);
  struct CaseS {
    const char* name;
    std::string sent;
    std::string answer;
  };
  const CaseS cases[] = {
      {"first DO SUPPRESS-GO-AHEAD", tlntest__bytes({255, 253, 3}), tlntest__bytes({255, 251, 3})},
      {"second DO SUPPRESS-GO-AHEAD", tlntest__bytes({255, 253, 3}), ""},
      {"WILL of another option", tlntest__bytes({255, 251, 24}), tlntest__bytes({255, 254, 24})},
      {"DO of another option", tlntest__bytes({255, 253, 31}), tlntest__bytes({255, 252, 31})},
      {"WONT ECHO", tlntest__bytes({255, 252, 1}), ""},
      {"DONT ECHO: the terminal echoes", tlntest__bytes({255, 254, 1}),
       tlntest__bytes({255, 252, 1}) + "Username: "},
      {"the user name, not echoed", "admin\r", "\r\nPassword: "},
      {"the password, not echoed", "secret\r", "\r\n\033[01;01H\033[JMAIN MENU\r\n"},
      {"a command, not echoed", "q\r", "main?\r\n"},
  };
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    tlntest__write(client, row.sent);
    EXPECT_EQ(readUntil(client, row.answer.empty() ? std::string() : row.answer, row.answer.empty() ? 500 : testwait__patienceMs),
              row.answer);
  }
  close(client);
}

TEST_F(TelnetBytes, ALocalTerminalSeesTheUserNamePromptAtOnce) {
  OselRecordingPeerC telnetServer{"iaSrvTelnetProc", {{0x4909, nullptr}}};
  ASSERT_TRUE(telnetServer.start());
  ASSERT_TRUE(bridge_.waitFor(0x4B02, 1));
  const uint64_t listening = oseltest__field<uint64_t>(bridge_.received(0x4B02).back(), 32);
  const int terminal = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(bridge_.devicePort());
  ASSERT_EQ(connect(terminal, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(bridge_.waitForDeviceClients(1));
  // The telnet server's request for a local connection of a terminal.
  OselBytes request(32, 0);
  const uint32_t number = 0x4908;
  memcpy(request.data(), &number, 4);
  memcpy(request.data() + 8, &listening, 8);
  request[21] = 0x2C;  // device family 0, port reference 0x002C, channel 3, net
  request[23] = 3;
  sendToSelf(request);
  EXPECT_EQ(readUntil(terminal, "Username: "), "Username: ");
  ASSERT_NE(TestMonitorC::current, nullptr);
  EXPECT_TRUE(TestMonitorC::current->isLocal());
  // The terminal counts as having asked for echo.
  tlntest__write(terminal, "admin\r");
  EXPECT_EQ(readUntil(terminal, "Password: "), "admin\r\nPassword: ");
  tlntest__write(terminal, "secret\r");
  EXPECT_NE(readUntil(terminal, "MAIN MENU\r\n").find("MAIN MENU"), std::string::npos);
  ASSERT_EQ(acm_.received(0xAA31).size(), 1u);
  EXPECT_EQ(oseltest__field<uint32_t>(acm_.received(0xAA31)[0], 348), 0u);  // no Internet address
  close(terminal);
}

}  // namespace
