// Crash records of the real server: start records rotated over six record
// directories, stop records of its ends.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/ruvoServerProcess.h"

namespace ruvocrash_test {

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string pidLine(pid_t pid) { return "                       PID = " + std::to_string(pid) + "\n"; }

TEST(RuvoCrashTest, EveryStartWritesItsRecordAndSixRunsAreKept) {
  RuvoServerProcessC server;
  const std::string crashDir = server.workingDir() + "/crashAndExit/";
  std::vector<pid_t> pids;
  for (int run = 0; run < 7; ++run) {
    ASSERT_TRUE(server.start());
    pids.push_back(server.pid());
    std::string start = ruvoTest__readFile(crashDir + "dat000/start.txt");
    EXPECT_NE(std::string::npos, start.find(pidLine(server.pid()))) << start;
    EXPECT_EQ(0u, start.find("#\nCurrent local time and date=")) << start;
    EXPECT_NE(std::string::npos, start.find("ruvocliserbase__nS_CounterNow =")) << start;
    server.stop(SIGKILL);
  }
  EXPECT_EQ("#\nCrashDirVersion=1\n#\nRUVO__VERSION_MAIN=1\nRUVO__VERSION_SUB=2\nRUVO__VERSION_RELEASE=8\n#\n",
            ruvoTest__readFile(crashDir + "dat000/mainInfo.txt"));
  for (int kept = 0; kept < 6; ++kept) {
    char name[16];
    snprintf(name, sizeof name, "dat%03i", kept);
    std::string start = ruvoTest__readFile(crashDir + name + "/start.txt");
    EXPECT_NE(std::string::npos, start.find(pidLine(pids[6 - kept]))) << name;
  }
  EXPECT_FALSE(exists(crashDir + "dat006"));
}

TEST(RuvoCrashTest, ASegmentationFaultEndsWithStatusTenAStopRecordAndACore) {
  RuvoServerOptionsS options;
  options.gcoreStub = true;
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  pid_t pid = server.pid();
  int status = server.stop(SIGSEGV);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(10, WEXITSTATUS(status));

  const std::string recordDir = server.workingDir() + "/crashAndExit/dat000";
  std::string stop = ruvoTest__readFile(recordDir + "/stop.txt");
  EXPECT_NE(std::string::npos, stop.find(pidLine(pid))) << stop;
  EXPECT_NE(std::string::npos, stop.find("\nmodule name = ruvocrash.cpp\n")) << stop;
  EXPECT_NE(std::string::npos, stop.find("\nexit value  = 10\n#\nsignal name = SIGSEGV\n")) << stop;
  EXPECT_NE(std::string::npos, stop.find("\nbad addr    = 0x0000000000000000\n")) << stop;  // sent, not a real fault
  std::string command = "call system( gcore -o " + recordDir + "/ruvo " + std::to_string(pid) + " &>/dev/null )\n#\n";
  EXPECT_NE(std::string::npos, stop.find(command)) << stop;
  EXPECT_EQ("-o " + recordDir + "/ruvo " + std::to_string(pid) + "\n", ruvoTest__readFile(recordDir + "/gcore.args"));
  EXPECT_TRUE(exists(recordDir + "/ruvo." + std::to_string(pid)));
}

TEST(RuvoCrashTest, AStartByAnotherUserThanRootEndsWithStatusOneAndItsStopRecord) {
  RuvoServerOptionsS options;
  options.runAsUid = 65534;
  options.gcoreStub = true;
  RuvoServerProcessC server(options);
  EXPECT_EQ(1, server.runToEnd(testwait__patienceMs));
  EXPECT_FALSE(exists(server.udsPath())) << "no listener is opened";

  // The end came before the configuration was read: the built-in working directory.
  std::string stop = ruvoTest__readFile(server.productRoot() + "/home/ruvo/crashAndExit/dat000/stop.txt");
  EXPECT_NE(std::string::npos, stop.find("\nmodule name = ruvo_main.cpp\n")) << stop;
  EXPECT_NE(std::string::npos, stop.find("\nexit value  = 1\n#\nsignal name = \n")) << stop;
  EXPECT_NE(std::string::npos, stop.find("\ncall system( gcore -o ")) << "every end but status 0 takes a core";
}

}  // namespace
