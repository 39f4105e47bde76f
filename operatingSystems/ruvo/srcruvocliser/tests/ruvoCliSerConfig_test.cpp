#include "ruvoCliSerConfig.h"
#include "ruvoCliSerFs.h"
#include "ruvocliserthread.h"
#include "support/cliserTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvoCliSerConfig_test {

const std::string comment = "# \n# first sign # in line means is a comment line\n"
                            "# first line which is not a comment line holds the value\n";

const std::pair<const char*, std::string> examples[] = {
    {"ServerBindToIpV4Addr",
     "# file with name ServerBindToIpV4Addr.txt to set a IpV4 address of ruvo server bind to\n" + comment +
         "# \n127.0.0.1\n"},
    {"ServerBindToPortNo",
     "# file with name ServerBindToPortNo.txt to set a Ip port number of ruvo server bind to\n" + comment +
         "# \n 41459 \n"},
    {"SerLinxBindToIpV4Addr",
     "# file with name SerLinxBindToIpV4Addr.txt to set a IpV4 address of ruvo server bind to\n" + comment +
         "# \n0.0.0.0\n"},
    {"SerLinxBindToPortNo",
     "# file with name SerLinxBindToPortNo.txt to set a Ip port number of ruvo server bind to\n" + comment +
         "# \n 19790 \n"},
    {"ClientConnectToIpV4Addr",
     "# file with name ClientConnectToIpV4Addr.txt to set a IpV4 address of ruvo client connect to\n" + comment +
         "# \n127.0.0.1\n"},
    {"ClientConnectToPortNo",
     "# file with name ClientConnectToPortNo.txt to set a Ip port number of ruvo client connect to\n" + comment +
         "# \n 41459 \n"},
    {"ClientConnectTimeOut",
     "# file with name ClientConnectTimeOut.txt to set a timeout value on client side\n" + comment +
         "# possibles values: 6 to 100000 seconds\n# \n 6 \n"},
    {"ClientConnectIfDownAction",
     "# file with name ClientConnectIfDownAction.txt to set a timeout value on client side\n" + comment +
         "# possibles values: \n#                   0 : none\n#                   1 : abort\n"
         "#                   2 : exit\n#                   3 : SIGTERM\n#                   4 : SIGKILL\n# \n 0 \n"},
    {"udsFileName",
     "# file with name udsFileName.txt to set a UDS file name for IPC to ruvo server\n" + comment +
         "# \n/tmp/ruvoSock.uds\n"},
    {"fifoSchedPriority",
     "# file with name fifoSchedPriority.txt to set fifo scheduling priority for ruvo threads\n"
     "# possible values are 6 to 94\n# \n# first sign # in line means is a comment line\n"
     "# first line which is not a comment line holds the value\n# \n 91 \n"},
};

std::string currentDir() {
  char path[4096];
  return getcwd(path, sizeof path) ? path : "";
}

class KernelConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("RUVO_WORKINGDIR", dir.path().c_str(), 1);
    ruvocliserthread__client_open();
  }
  std::string config(const std::string& name) const { return dir / ("config/" + name); }
  TempDir dir;
};

TEST_F(KernelConfig, WithoutConfigurationWritesExamplesAndUsesBuiltInValues) {
  ruvoCliSerConfig__callersUid = 0;
  ASSERT_EQ(ruvoCliSerConfig__init(0, "tester", nullptr), 0);
  for (const auto& [key, content] : examples) {
    EXPECT_EQ(readFile(config(std::string(key) + ".example.txt")), content) << key;
    EXPECT_FALSE(fileExists(config(std::string(key) + ".txt")));
  }
  EXPECT_EQ(ruvoCliSerConfig__ServerBindToIpV4Addr, nullptr);
  EXPECT_STREQ(ruvoCliSerConfig__UdsFileName, "/tmp/ruvoSock.uds");
  EXPECT_EQ(ruvoCliSerConfig__ClientConnectIfDownAction, 4u);
  EXPECT_EQ(readFile(dir / "logs/tester_config.log"),
            "\n\n\n"
            "ruvo callers UID                         : >0<\n"
            "\n"
            "ruvo working directory                   : >" + dir.path() + "<\n"
            "ruvo file name path seperator            : >/<\n"
            "ruvo server binds to ip address          : ><\n"
            "ruvo server binds to port no             : >41459<\n"
            "ruvo client connect to server ip address : ><\n"
            "ruvo client connect to server port no    : >41459<\n"
            "ruvo client connect to server timeout    : >6<\n"
            "ruvo client connect to server down action: >4<\n"
            "ruvo IPC via UDS file name               : >/tmp/ruvoSock.uds<\n"
            "ruvo FIFO sched priority                 : >91<\n");
  EXPECT_STREQ(ruvoCliSerConfig__CliSerPrint, config("_tester_CliSerPrint.txt").c_str());
  EXPECT_STREQ(ruvoCliSerConfig__CliSerPrintOutputFile, (dir / "logs/tester_CliSerPrint.log").c_str());
  EXPECT_STREQ(ruvoCliSerConfig__CliSerPrintOutputFile2, (dir / "logs/tester_CliSerPrintOld.log").c_str());
  EXPECT_STREQ(ruvoCliSerConfig__MemmoryDir, (dir / "D-memory").c_str());
  EXPECT_STREQ(ruvoCliSerConfig__LibStatDir, (dir / "D-libinfo").c_str());
  EXPECT_NE(readFile(config("_tester_CliSerPrint.txt")).find("print DEF syslog func\n"), std::string::npos);
  EXPECT_EQ(currentDir().find(dir.path()), std::string::npos);
}

TEST_F(KernelConfig, ExistingExampleIsNotRewritten) {
  ruvoCliSerFs__MkDir((dir / "config").c_str());
  writeFile(config("udsFileName.example.txt"), "mine\n");
  ruvoCliSerConfig__init(0, "tester", nullptr);
  EXPECT_EQ(readFile(config("udsFileName.example.txt")), "mine\n");
}

struct ValueCase {
  const char* name;
  const char* file;
  std::string content;
  std::function<std::string()> value;
  std::string expected;
};

class ConfigValue : public KernelConfig, public ::testing::WithParamInterface<ValueCase> {};

std::string port() { return std::to_string(ruvoCliSerConfig__ClientConnectToPortNo); }
std::string serverPort() { return std::to_string(ruvoCliSerConfig__ServerBindToPortNo); }
std::string downAction() { return std::to_string(ruvoCliSerConfig__ClientConnectIfDownAction); }
std::string priority() { return std::to_string(ruvoCliSerConfig__fifoSchedPriority); }
std::string timeOut() { return std::to_string(ruvoCliSerConfig__ClientConnectTimeOut); }
std::string uds() { return ruvoCliSerConfig__UdsFileName; }
std::string address() { return ruvoCliSerConfig__ClientConnectToIpV4Addr ? ruvoCliSerConfig__ClientConnectToIpV4Addr : "-"; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigValue,
    ::testing::Values(
        ValueCase{"PortAfterCommentAndEmptyLine", "ClientConnectToPortNo.txt", "# port\n\n 40000 other\n", port, "40000"},
        ValueCase{"PortZeroKeepsBuiltIn", "ServerBindToPortNo.txt", "0\n", serverPort, "41459"},
        ValueCase{"PortAboveRangeKeepsBuiltIn", "ServerBindToPortNo.txt", "70000\n", serverPort, "41459"},
        ValueCase{"DownActionAboveRangeKeepsBuiltIn", "ClientConnectIfDownAction.txt", "5\n", downAction, "4"},
        ValueCase{"DownActionInLettersReadsAsNone", "ClientConnectIfDownAction.txt", "kill\n", downAction, "0"},
        ValueCase{"PriorityBelowRangeKeepsBuiltIn", "fifoSchedPriority.txt", "5\n", priority, "91"},
        ValueCase{"PriorityWithSignAndTrailingText", "fifoSchedPriority.txt", "+50x\n", priority, "50"},
        ValueCase{"TimeOutUpperLimit", "ClientConnectTimeOut.txt", "99999\n", timeOut, "99999"},
        ValueCase{"TimeOutAboveLimitKeepsBuiltIn", "ClientConnectTimeOut.txt", "100000\n", timeOut, "6"},
        ValueCase{"TextTakesTheFirstValueLine", "udsFileName.txt", "/tmp/a.uds\n/tmp/b.uds\n", uds, "/tmp/a.uds"},
        ValueCase{"TextCutAtBlankOrControl", "ClientConnectToIpV4Addr.txt", "\t 10.1.2.3\r\n", address, "10.1.2.3"},
        ValueCase{"OnlyCommentsKeepBuiltIn", "ClientConnectToIpV4Addr.txt", "#10.1.2.3\n", address, "-"},
        ValueCase{"LongLineIsReadInPieces", "udsFileName.txt", "#" + std::string(300, 'x') + "\n", uds,
                  std::string(46, 'x')}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_P(ConfigValue, IsReadFromItsFile) {
  ruvoCliSerFs__MkDir((dir / "config").c_str());
  writeFile(config(GetParam().file), GetParam().content);
  ruvoCliSerConfig__init(0, "tester", nullptr);
  EXPECT_EQ(GetParam().value(), GetParam().expected);
  EXPECT_FALSE(fileExists(config(std::string(GetParam().file).replace(std::string(GetParam().file).size() - 4, 4,
                                                                       ".example.txt"))));
}

int callbackCalls = 0;

TEST_F(KernelConfig, ServerEntersItsDirectoryAndMovesTheLogs) {
  ruvoCliSerFs__MkDir((dir / "logs").c_str());
  writeFile(dir / "logs/old.log", "old");
  ASSERT_EQ(ruvoCliSerConfig__init(1, "Server", [] { ++callbackCalls; }), 0);
  EXPECT_EQ(callbackCalls, 1);
  EXPECT_EQ(currentDir(), dir.path());
  EXPECT_EQ(readFile(dir / "last_logs/old.log"), "old");
  EXPECT_FALSE(fileExists(dir / "logs/old.log"));
  EXPECT_TRUE(fileExists(dir / "logs/Server_config.log"));
  EXPECT_TRUE(fileExists(config("_Server_CliSerPrint.txt")));
}

TEST_F(KernelConfig, FilledLastLogsKeepsTheLogsWhereTheyAre) {
  for (const char* sub : {"logs", "last_logs"}) ruvoCliSerFs__MkDir((dir / sub).c_str());
  writeFile(dir / "logs/old.log", "old");
  writeFile(dir / "last_logs/older.log", "older");
  ruvoCliSerConfig__init(1, "Server", nullptr);
  EXPECT_EQ(readFile(dir / "logs/old.log"), "old");
  EXPECT_EQ(readFile(dir / "last_logs/older.log"), "older");
}

TEST_F(KernelConfig, BuiltInWorkingDirectoryLiesBelowOselRoot) {
  unsetenv("RUVO_WORKINGDIR");
  setenv("OSEL_ROOT", dir.path().c_str(), 1);
  ruvoCliSerFs__MkDir((dir / "home").c_str());
  ASSERT_EQ(ruvoCliSerConfig__init(0, "tester", nullptr), 0);
  EXPECT_STREQ(ruvoCliSerFs__workingDir, (dir / "home/ruvo").c_str());
  EXPECT_TRUE(fileExists(dir / "home/ruvo/config/udsFileName.example.txt"));
  EXPECT_STREQ(ruvoCliSerConfig__CliSerPrintOutputFileThreadInfos, (dir / "home/ruvo/threads.c").c_str());
}

TEST_F(KernelConfig, ServerWithoutWorkingDirectoryFails) {
  setenv("RUVO_WORKINGDIR", (dir / "missing/ruvo").c_str(), 1);
  EXPECT_EQ(ruvoCliSerConfig__init(1, "Server", nullptr), 2);
}

TEST_F(KernelConfig, UnwritableExampleStopsEarlyWithNamesFormed) {
  writeFile(dir / "config", "not a directory");
  EXPECT_EQ(ruvoCliSerConfig__init(0, "tester", nullptr), 0);
  EXPECT_FALSE(fileExists(dir / "logs/tester_config.log"));
  EXPECT_STREQ(ruvoCliSerConfig__CliSerPrintOutputFile, (dir / "logs/tester_CliSerPrint.log").c_str());
}

TEST_F(KernelConfig, WhoAmIDefaultsToTheThreadName) {
  pthread_setname_np(pthread_self(), "brolMain");
  ruvoCliSerConfig__init(0, nullptr, nullptr);
  EXPECT_STREQ(ruvoCliSerConfig__WhoAmI, "brolMain");
  EXPECT_TRUE(fileExists(dir / "logs/brolMain_config.log"));
}

TEST_F(KernelConfig, PrintChannelFileIsReadAgainAfterAMinute) {
  ruvoCliSerConfig__init(0, "tester", nullptr);
  const std::string channels = config("_tester_CliSerPrint.txt");
  ASSERT_TRUE(fileExists(channels));
  std::remove(channels.c_str());
  const uint64_t start = ruvocliserthread__dataPtr->startNs;
  ruvocliserthread__stampAt(start + 30000000000ULL);
  ruvoCliSerConfig__dynamicRead();
  EXPECT_FALSE(fileExists(channels));
  ruvocliserthread__stampAt(start + 60000000000ULL);
  ruvoCliSerConfig__dynamicRead();
  EXPECT_TRUE(fileExists(channels));
}

}  // namespace
