#include "ruvocliserprint.h"
#include "support/cliserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvocliserprintsyslog_test {

// A logger stand-in that records its argument count and its one argument.
class LoggerCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(script, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> " + out + "\n");
    chmod(script.c_str(), 0700);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void writeLoggerFile(const std::string& content, mode_t mode) {
    writeFile(dir / "logger.txt", content);
    chmod((dir / "logger.txt").c_str(), mode);
  }
  TempDir dir;
  std::string script = dir / "logger.sh";
  std::string out = dir / "out.txt";
};

TEST_F(LoggerCommand, ArgumentReachesTheCommandUnchanged) {
  writeLoggerFile(script + "\nsecond line\n", 0600);
  ruvocliserprint__SyslogCliInit("crSwiContProc");
  EXPECT_EQ(ruvocliserprint__withSyslogCliInit, 0);
  ruvocliserprint__Syslog("conn.cpp", 42, "say \"%s\" $HOME `id` ;|&", "it's");
  EXPECT_EQ(ruvocliserprint__withSyslog, 1);
  char head[64];
  std::snprintf(head, sizeof head, "%5i crSw   42 %-20s ", int(gettid()), "conn.cpp");
  EXPECT_EQ(readFile(out), std::string("1|") + head + "say \"it's\" $HOME `id` ;|&\n");
}

TEST_F(LoggerCommand, CommandLineIsCutAt299Characters) {
  writeLoggerFile(script + "\n", 0600);
  ruvocliserprint__SyslogCliInit("ruvoStat");
  ruvocliserprint__Syslog("a.cpp", 1, "%s", std::string(400, 'x').c_str());
  const std::string line = readFile(out);
  EXPECT_EQ(line.size(), std::string("1|").size() + (299 - script.size() - 1) + 1) << line;
  EXPECT_NE(line.find(" stat "), std::string::npos);
}

TEST_F(LoggerCommand, WritableByOthersKeepsTheLoggerOff) {
  writeLoggerFile(script + "\n", 0622);
  ruvocliserprint__Syslog("a.cpp", 1, "text");
  EXPECT_EQ(ruvocliserprint__withSyslog, 0);
  EXPECT_FALSE(fileExists(out));
}

TEST_F(LoggerCommand, OtherOwnerKeepsTheLoggerOff) {
  if (geteuid() != 0) GTEST_SKIP() << "giving the file away needs root";
  writeLoggerFile(script + "\n", 0600);
  ASSERT_EQ(chown((dir / "logger.txt").c_str(), geteuid() + 1, getegid()), 0);
  ruvocliserprint__Syslog("a.cpp", 1, "text");
  EXPECT_EQ(ruvocliserprint__withSyslog, 0);
  EXPECT_FALSE(fileExists(out));
}

TEST_F(LoggerCommand, MissingFileKeepsTheLoggerOff) {
  ruvocliserprint__Syslog("a.cpp", 1, "text");
  EXPECT_EQ(ruvocliserprint__withSyslog, 0);
  writeLoggerFile(script + "\n", 0600);
  ruvocliserprint__Syslog("a.cpp", 1, "text");  // read once per process
  EXPECT_FALSE(fileExists(out));
}

}  // namespace
