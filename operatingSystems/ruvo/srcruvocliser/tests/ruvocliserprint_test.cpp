#include "support/cliserTestSupport.h"
#include "ruvoCliSerConfig.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <regex>

namespace ruvocliserprint_test {

const char* const channelFile = "chan.txt";

void readChannelFile(const TempDir& dir, const std::string& content) {
  writeFile(dir / channelFile, content);
  FILE* file = std::fopen((dir / channelFile).c_str(), "r");
  ruvocliserprint__read_ConfigFile("tester", file, channelFile);
  std::fclose(file);
}

uint16_t flagsOf(int channel) { return ruvocliserthread__dataPtr->printData.flags[channel]; }

struct ChannelFileCase {
  const char* name;
  const char* content;
  std::vector<std::pair<int, uint16_t>> flags;
  std::vector<std::string> messages;
};

class ChannelFile : public ::testing::TestWithParam<ChannelFileCase> {};

const uint16_t syslogFlag = ruvocliserprint__flagSyslog;
const uint16_t fileFlag = ruvocliserprint__flagFile;

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelFile,
    ::testing::Values(
        ChannelFileCase{"HexChannel", "print 0x41 syslog\n",
                        {{'A', syslogFlag}, {'F', syslogFlag}, {'f', syslogFlag}, {0xFF, syslogFlag}, {'B', 0}},
                        {}},
        ChannelFileCase{"HexOutOfRange", "print 0x00 file\nprint 0xFF file\n",
                        {{0x00, 0}, {0xFF, syslogFlag}},
                        {"wrong value 0 : error line 1 in config file chan.txt",
                         "wrong value 255 : error line 2 in config file chan.txt"}},
        ChannelFileCase{"ChannelList", "print AB file\n", {{'A', fileFlag}, {'B', fileFlag}, {'C', 0}}, {}},
        ChannelFileCase{"OffLeavesNothing", "print 0x10 off\n", {{0x10, 0}}, {"wrong token  : error line 1 in config file chan.txt"}},
        ChannelFileCase{"UnknownWordAndSeparators", "print 0x20 loud file\n\tprint\tab  stdout func\r\n",
                        {{0x20, fileFlag}, {'a', 0x3}, {'b', 0x3}},
                        {"wrong token loud : error line 1 in config file chan.txt"}},
        ChannelFileCase{"SkippedLinesAndMissingChannel", "# print A file\nprinter A file\n\n   \nprint\n",
                        {{'A', 0}},
                        {"missing string : error line 5 in config file chan.txt"}}),
    [](const ::testing::TestParamInfo<ChannelFileCase>& info) { return std::string(info.param.name); });

TEST_P(ChannelFile, SetsTheChannelsAndReportsFaults) {
  TempDir dir;
  ruvocliserthread__client_open();
  captureHookLines();
  readChannelFile(dir, GetParam().content);
  for (const auto& [channel, flags] : GetParam().flags) {
    EXPECT_EQ(flagsOf(channel), flags) << "channel " << channel;
    EXPECT_EQ(ruvocliserthread__dataPtr->printData.func[channel] != nullptr, (flags & 0xFF) != 0);
  }
  for (const std::string& message : GetParam().messages) EXPECT_TRUE(hookLineEndsWith(message)) << message;
}

TEST(PrintChannels, OverlongLineDropsTheWholeFile) {
  TempDir dir;
  ruvocliserthread__client_open();
  captureHookLines();
  readChannelFile(dir, "print 0x41 file\n" + std::string(300, 'x') + "\n");
  EXPECT_TRUE(hookLineEndsWith("wrong config file chan.txt line 2 - max line length 256 bytes"));
  // The client start-up settings stay.
  EXPECT_EQ(flagsOf('A'), syslogFlag);
  EXPECT_EQ(flagsOf(0xFF), ruvocliserprint__flagFunc | syslogFlag);
}

TEST(PrintChannels, LineLayoutOnHookAndSyslog) {
  TempDir dir;
  setenv("OSEL_SYSLOG_FILE", (dir / "syslog").c_str(), 1);
  ruvocliserthread__client_open();
  captureHookLines();
  RUVOCLISERPRINT(0xFF, "hello %i", 7);
  ruvocliserthread__setModuleName("printer");
  RUVOCLISERPRINT('A', "to syslog only");
  ASSERT_EQ(hookLines().size(), 3u);  // hook notice, hello, module name notice
  EXPECT_TRUE(std::regex_match(hookLines()[1],
                               std::regex(R"(pre 0xFF \? ruvocliserprint_test\.cpp +\d+ +\d+\.\d{9} hello 7)")))
      << hookLines()[1];
  const std::string syslog = readFile(dir / "syslog");
  const std::string tag = "[printer ][" + std::to_string(100000 + getpid() % 100000).substr(1) + "]";
  EXPECT_NE(syslog.find("    [        ][     ]0xFF ? ruvocliserprint_test.cpp"), std::string::npos) << syslog;
  EXPECT_NE(syslog.find("    " + tag + "0x41 A ruvocliserprint_test.cpp"), std::string::npos) << syslog;
}

TEST(PrintChannels, StdoutOnlyChannelWritesNothing) {
  TempDir dir;
  setenv("OSEL_SYSLOG_FILE", (dir / "syslog").c_str(), 1);
  ruvocliserthread__client_open();
  captureHookLines();
  readChannelFile(dir, "print 0x41 stdout\n");
  ruvoCliSerConfig__CliSerPrintOutputFile = strdup((dir / "print.log").c_str());
  const size_t before = hookLines().size();
  RUVOCLISERPRINT('A', "nowhere");
  EXPECT_EQ(hookLines().size(), before);
  EXPECT_EQ(readFile(dir / "syslog").find("nowhere"), std::string::npos);
  EXPECT_FALSE(fileExists(dir / "print.log"));
}

class PrintLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvocliserthread__client_open();
    readChannelFile(dir, "print 0x41 file\n");
    ruvoCliSerConfig__CliSerPrintOutputFile = strdup(log.c_str());
    ruvoCliSerConfig__CliSerPrintOutputFile2 = strdup(oldLog.c_str());
  }
  // Each line is 100 bytes in the log, newline included.
  void printLines(int count) {
    const std::string text(100 - 1 - lineHeadLength(), 'y');
    for (int i = 0; i < count; ++i) RUVOCLISERPRINT('A', "%s", text.c_str());
  }
  static size_t lineHeadLength() {
    char head[128];
    return size_t(std::snprintf(head, sizeof head, "0x41 A %-18s %4u %s.%s ", "ruvocliserprint_test.cpp", 99u,
                                ruvocliserthread__dataPtr->secText, ruvocliserthread__dataPtr->nsText));
  }
  TempDir dir;
  std::string log = dir / "print.log";
  std::string oldLog = dir / "printOld.log";
};

TEST_F(PrintLog, ReopensEvery2000Bytes) {
  printLines(1);
  std::remove(log.c_str());
  printLines(19);  // 2000 bytes: still the unlinked file
  EXPECT_FALSE(fileExists(log));
  printLines(1);  // 2100 bytes: closed and reopened
  EXPECT_TRUE(fileExists(log));
}

TEST_F(PrintLog, SyncRequestReopensAtTheNextLine) {
  printLines(1);
  std::remove(log.c_str());
  ruvocliserprint__printToFileSync();
  printLines(1);  // still into the unlinked file, then reopened
  EXPECT_EQ(readFile(log).size(), 0u);
  printLines(1);
  EXPECT_EQ(readFile(log).size(), 100u);
}

TEST_F(PrintLog, RotatesAfter200000Bytes) {
  printLines(2000);
  EXPECT_FALSE(fileExists(oldLog));
  EXPECT_EQ(readFile(log).size(), 200000u);
  printLines(1);
  EXPECT_EQ(readFile(oldLog).size(), 200100u);
  EXPECT_EQ(readFile(log).size(), 0u);
  printLines(1);
  EXPECT_EQ(readFile(log).size(), 100u);
}

TEST(PrintChannelsDeathTest, FatalChannelWritesItsLineAndKillsTheProgram) {
  TempDir dir;
  ruvocliserthread__client_open();
  readChannelFile(dir, "print F file\n");
  ruvoCliSerConfig__CliSerPrintOutputFile = strdup((dir / "print.log").c_str());
  EXPECT_EXIT(RUVOCLISERPRINT('F', "the end"), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_NE(readFile(dir / "print.log").find("0x46 F ruvocliserprint_test.cpp"), std::string::npos);
  EXPECT_NE(readFile(dir / "print.log").find(" the end\n"), std::string::npos);
}

TEST(PrintChannels, DefaultChannelFileDependsOnTheKind) {
  const std::string head =
      "# \n# print to file - see in directory logs\n# print to syslog \n"
      "# there are they print channels 1 to 0xFE - you cannot use 0 or 0xFF \n# \n# examples:\n"
      "# print i syslog\n# print E file\n# print 0xFE file syslog \n";
  const std::string tail = "print 0xFE file\nprint 0xFE file syslog \n\n";
  TempDir dir;
  for (const auto& [kind, line] : {std::pair<char, std::string>{'S', "print def syslog\n"},
                                   std::pair<char, std::string>{'C', "print DEF syslog func\n"}}) {
    FILE* file = std::fopen((dir / "default.txt").c_str(), "w");
    ruvocliserprint__writeConfigFile(kind, file);
    std::fclose(file);
    EXPECT_EQ(readFile(dir / "default.txt"), head + line + tail);
  }
}

}  // namespace
