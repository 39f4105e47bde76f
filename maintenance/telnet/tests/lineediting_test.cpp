// Line editing of a logged-in monitor session: what the user types, what is
// echoed and which lines reach the session's command.

#include "support/telnetTestSupport.h"

#include <unistd.h>

namespace lineediting_test {

using TelnetLines = TelnetTest;

TEST_F(TelnetLines, TypedBytesEchoAndLines) {
  struct CaseS {
    const char* name;
    std::string typed;
    std::string echoed;
    std::vector<std::string> lines;
  };
  const CaseS cases[] = {
      {"backspace on an empty line", "\x7f", "\b \b", {}},
      {"backspace and delete edit the line", "ab\x08" "c\x7f" "d\r", "ab\b \bc\b \bd\r\nmain?\r\n", {"ad\r"}},
      {"NUL and LF are ignored", std::string("e\0f\n\r", 5), "ef\r\nmain?\r\n", {"ef\r"}},
      {"bytes above 0x7F are kept", "\xe4\r", "\xe4\r\nmain?\r\n", {"\xe4\r"}},
      {"cursor at 1, 1", "cursor\r", "cursor\r\n\033[01;01H", {"cursor\r"}},
      {"row 105", "row\r", "row\r\n\033[a5;07H", {"row\r"}},
      {"^S on a node that is no satellite", "\x13", "", {}},
  };
  const int client = loggedInClient();
  readUntil(client, "MAIN MENU\r\n");
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    TestMonitorC::lines.clear();
    tlntest__write(client, row.typed);
    EXPECT_EQ(readUntil(client, row.echoed.empty() ? std::string() : row.echoed, row.echoed.empty() ? 500 : testwait__patienceMs),
              row.echoed);
    EXPECT_EQ(TestMonitorC::lines, row.lines);
  }
  close(client);
}

TEST_F(TelnetLines, LinesPastTheLimitAreTakenAsEmptyAndEachBufferIsEchoedOnce) {
  struct CaseS {
    const char* name;
    std::string typed;
    std::string echoed;
    std::vector<std::string> lines;
    std::vector<size_t> sends;
  };
  const size_t limit = MaMonitorC::commandLineLimit;
  const std::string full(limit, 'q');
  const CaseS cases[] = {
      {"a typed block", "q\x7fq\r", "q\b \bq\r\nmain?\r\n", {"q\r"}, {7, 7}},
      {"a line at the limit", full + "\r", full + "\r\nmain?\r\n", {full + "\r"}, {limit + 2, 7}},
      {"one byte past it", full + "s\r", full + "\r\nmain?\r\n", {"\r"}, {limit + 2, 7}},
      {"a line of two buffers", std::string(6000, 's') + "\r", std::string(limit, 's') + "\r\nmain?\r\n", {"\r"},
       {limit, 2, 7}},
  };
  const int client = loggedInClient();
  readUntil(client, "MAIN MENU\r\n");
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    TestMonitorC::lines.clear();
    bridge_.forget();
    tlntest__write(client, row.typed);
    EXPECT_EQ(readUntil(client, "main?\r\n"), row.echoed);
    EXPECT_EQ(TestMonitorC::lines, row.lines);
    EXPECT_EQ(tlntest__sendLengths(bridge_), row.sends);
  }
  close(client);
}

TEST_F(TelnetLines, ControlCThenEnterInOneChunkEndsWithoutTheLine) {
  const int client = loggedInClient();
  readUntil(client, "MAIN MENU\r\n");
  TestMonitorC::lines.clear();
  tlntest__write(client, "s\x03\r");
  EXPECT_EQ(readUntil(client, ""), "sGoodbye - Main\n\r\r\n\r\n");
  EXPECT_TRUE(TestMonitorC::lines.empty());
  EXPECT_EQ(TestMonitorC::current, nullptr);
  close(client);
}

TEST_F(TelnetLines, ALineBeforeTheLoginNeverReachesTheSession) {
  const int client = connectClient();
  ASSERT_GE(client, 0);
  // Typed before the negotiation ended, then as the user name and password.
  tlntest__write(client, "before\r");
  readUntil(client, "", 300);
  tlntest__write(client, tlntest__bytes({255, 253, 1}));
  readUntil(client, "Username: ");
  tlntest__write(client, "admin\r");
  readUntil(client, "Password: ");
  tlntest__write(client, "secret\r");
  readUntil(client, "MAIN MENU\r\n");
  EXPECT_TRUE(TestMonitorC::lines.empty());
  ASSERT_EQ(acm_.received(0xAA31).size(), 1u);
  EXPECT_EQ(AcmPeerC::user(acm_.received(0xAA31)[0]), "admin");
  close(client);
}

}  // namespace
