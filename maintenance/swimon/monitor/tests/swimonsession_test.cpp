// The switch monitor's session in brol: the menu and its commands over
// Debian's telnet under expect, the switch manager's tracing switched by
// "1", and the dumps, which come back from the switching process as trace
// lines.

#include "support/swimonDialogues.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace swimonsession_test {

const uint32_t statisticsSig = 0x6C52;

class SwiMonSession : public SwiMonBrolTest {
 protected:
  // A request the switching process brackets with its records, answered.
  void request()
  {
    send(spid("crSwiContProc"), swimontest__signal(statisticsSig, 8));
    ASSERT_FALSE(receive(statisticsSig).empty());
  }

  std::vector<std::string> traceFiles() const
  {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(rooted("/home/orbalin/logs/swi"), ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(SwiMonSession, MenuCommandsOverTelnet)
{
  const auto [output, status] = expect(
      "expect \"Username: \"\n"
      "send \"admin\\r\"\n"
      "expect \"Password: \"\n"
      "send \"secret\\r\"\n"
      "expect -ex \"Switching monitor main menu:\\n\\r\\n\\r\"\n"
      "expect -ex \"a - Trace to file  switching commands (OFF)\\n\\r\"\n"
      "expect -ex \"0 - Exit the monitor\\n\\r\\n\\rYour choice, please: \"\n"
      "send \"fc\\r\"\n"
      "expect -ex \"Switching monitor main menu:\"\n"
      "expect -ex \"Your choice, please: \"\n"
      "send \"a\\r\"\n"
      "expect -ex \"Trace to file - Tracing turned on.\\r\\n\"\n"
      "for {set i 0} {$i < 10} {incr i} {\n"
      "  send \"di\\r\"\n"
      "  expect -ex \"\\[Info  \\] no connection id's available\\r\\n\"\n"
      "}\n"
      "send \"a\\r\"\n"
      "expect -ex \"Trace to file - Tracing turned off.\\r\\nNew file successfully written to file system\\r\\n\"\n"
      "send \"nf\\r\"\n"
      "expect -ex \"Please enter the Number of Files \\[1..4\\] : \"\n"
      "send \"7\\r\"\n"
      "expect -ex \"Invalid value - try again\\r\\nPlease enter the Number of Files  : \"\n"
      "send \"2\\r\"\n"
      "expect -ex \"nf          - Change Number of Files \\[2\\]\\n\\r\"\n"
      "expect -ex \"Your choice, please: \"\n"
      "send \"s\\r\"\n"
      "send \"10\\r\"\n"
      "expect -ex \"SwiMgr - Tracing turned on.\\r\\n\"\n"
      "send \"df\\r\"\n"
      "expect -ex \"unknown dump command\\r\\n\"\n"
      "send \"Exit 0\\r\"\n"
      "expect -ex \"Exiting the monitor.\\r\\n\"\n"
      "expect eof\n"
      "exit 0\n");
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("1 - Trace SwiMgr   switching commands (OFF)\n\r"), std::string::npos) << output;
  EXPECT_NE(output.find("nf          - Change Number of Files [0]\n\r"), std::string::npos) << output;

  // "a" wrote the ten queued lines into one file, number 1, with N now 1.
  const std::vector<std::string> files = traceFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("swimonlog1_", 0), 0u) << files[0];
  EXPECT_EQ(files[0].size(), std::string("swimonlog1_20261213_0917.txt").size()) << files[0];
  std::ifstream file(rooted("/home/orbalin/logs/swi/") + files[0]);
  std::stringstream content;
  content << file.rdbuf();
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "[Info  ] no connection id's available\n\r";
  EXPECT_EQ(content.str(), expected);

  // "s" stored 2 files and every level off; the end stored level 0 on.
  const std::vector<ExsimBytes> stored = exchange_->received("smSysServerProc", 0xBD0D);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(ExsimBytes(stored[0].begin() + 9, stored[0].begin() + 20), ExsimBytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ExsimBytes(stored[1].begin() + 9, stored[1].begin() + 20), ExsimBytes({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // A new session starts from what was stored.
  const int client = session();
  ASSERT_GE(client, 0);
  type(client, "x\r");
  const std::string menu = readUntil(client, "Your choice, please: ");
  EXPECT_NE(menu.find("nf          - Change Number of Files [2]\n\r"), std::string::npos) << menu;
  EXPECT_NE(menu.find("1 - Trace SwiMgr   switching commands (ON)\n\r"), std::string::npos) << menu;
  close(client);
}

TEST_F(SwiMonSession, OneSwitchesTheSwitchManagersRecords)
{
  const int client = session();
  ASSERT_GE(client, 0);
  request();
  EXPECT_EQ(readUntil(client, "NodeId", 500).find("NodeId"), std::string::npos);

  type(client, "1\r");
  EXPECT_NE(readUntil(client, "SwiMgr - Tracing turned on.\r\n").find("SwiMgr - Tracing turned on.\r\n"),
            std::string::npos);
  request();
  const std::string traced = readUntil(client, " End   NodeId 00\r\n");
  EXPECT_EQ(swimontest__count(traced, " Start NodeId 00 from Proc: "), 1u) << traced;
  EXPECT_EQ(swimontest__count(traced, " End   NodeId 00\r\n"), 1u) << traced;
  EXPECT_NE(traced.find(" duration in us: "), std::string::npos) << traced;

  type(client, "1\r");
  EXPECT_NE(readUntil(client, "SwiMgr - Tracing turned off.\r\n").find("SwiMgr - Tracing turned off.\r\n"),
            std::string::npos);
  request();
  EXPECT_EQ(readUntil(client, "NodeId", 1000).find("NodeId"), std::string::npos);
  close(client);
}

TEST_F(SwiMonSession, DumpsComeBackAsTraceLines)
{
  struct CaseS {
    const char* line;
    std::string answer;
  };
  // Every answer in full: what comes late must not spill into the next.
  const std::string analogue = "[Info  ] Objects from Analogue Container :\r\n[Info  ] 0 analogue objects found\r\n";
  const CaseS cases[] = {
      {"dc 1A2b", "\r\nDump Connections :\r\n[Info  ] selected connection with id:001a2b not found\r\n"},
      {"dc", "\r\nDump Connections :\r\n[Info  ] no active connections\r\n"},
      {"di", "\r\nDump Connection id's :\r\n[Info  ] no connection id's available\r\n"},
      {"do", "\r\nDump Objects :\r\n[Info  ] 0 objects found\r\n" + analogue},
      {"do 42", "\r\nDump Objects :\r\n[Info  ] ObjId 42 not found\r\n" + analogue},
      {"dsa", "\r\nSwitching Device Connections :\r\n"},
      {"ds a", "\r\nSwitching Device Connections :\r\n"},
      {"ds", "\r\nSwitching Device Connections :\r\n"},
      {"ds 0", "\r\nSwitching Device Connections :\r\n"},
      {"dp 12", "\r\nQUOVA Connections :\r\n"},
      {"dx", "unknown dump command\r\n"},
      {"dh", "\r\nNo central H2M on this platform\r\n"},
  };
  const int client = session();
  ASSERT_GE(client, 0);
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.line);
    type(client, std::string(row.line) + "\r");
    const std::string echoed = std::string(row.line) + "\r\n";
    const std::string got = readUntil(client, echoed + row.answer);
    EXPECT_EQ(got.substr(0, echoed.size() + row.answer.size()), echoed + row.answer);
  }
  // The device dumps: slot and whether one was given. The session's text
  // may come before the driver's signals do.
  EXPECT_TRUE(exchange_->waitFor("hdCmpSwitchingProc", 0x6E0B, 4, 30000));
  EXPECT_TRUE(exchange_->waitFor("hdCmpQuovaProc", 0x6E0E, 1, 30000));
  const std::vector<ExsimBytes> device = exchange_->received("hdCmpSwitchingProc", 0x6E0B);
  ASSERT_EQ(device.size(), 4u);
  const std::pair<uint16_t, uint8_t> slots[] = {{255, 1}, {255, 0}, {255, 0}, {0, 1}};
  for (size_t i = 0; i < device.size(); ++i) {
    uint16_t slot = 0;
    memcpy(&slot, device[i].data() + 28, 2);
    EXPECT_EQ(slot, slots[i].first) << i;
    EXPECT_EQ(device[i][30], slots[i].second) << i;
  }
  const std::vector<ExsimBytes> quova = exchange_->received("hdCmpQuovaProc", 0x6E0E);
  ASSERT_EQ(quova.size(), 1u);
  EXPECT_EQ(quova[0][28] | quova[0][29] << 8, 12);
  EXPECT_EQ(quova[0][30], 1);
  close(client);
}

TEST_F(SwiMonSession, ALineTooLongForAnyCommandShowsTheMenuAgain)
{
  const int client = session();
  ASSERT_GE(client, 0);
  // "1" would switch level 0; past 256 bytes the line names no command.
  const std::string kept(256, '1');
  type(client, kept + "1111\r");
  const std::string got = readUntil(client, "Your choice, please: ");
  EXPECT_EQ(got.substr(0, kept.size() + 2 + swimonMenu.size()), kept + "\r\n" + swimonMenu) << got;
  EXPECT_EQ(got.find("Tracing turned"), std::string::npos) << got;
  type(client, "x\r");
  EXPECT_NE(readUntil(client, "1 - Trace SwiMgr   switching commands (OFF)").find("(OFF)"), std::string::npos);
  close(client);
}

}  // namespace
