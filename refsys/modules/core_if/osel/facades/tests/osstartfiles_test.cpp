// Files the programs keep around starts and crashes: process-identifier
// files, the version lines, the log copies after a crash, and the start
// indication and restart causes in /run.

#include "support/oselTestProgram.h"
#include "support/oselTestSupport.h"

#include "OsErrDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oselerroroutput.h"
#include "fsEfsVitalFiles.h"
#include "oseldrzsoc.h"
#include "osTrcCopyLogFiles.h"
#include "testpeerschild.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace osstartfiles_test {

class OsStartFiles : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    setenv("OSEL_SYSLOG_FILE", rooted("/syslog").c_str(), 1);
    std::filesystem::create_directories(rooted("/proc/device-tree"));
    std::filesystem::create_directories(rooted("/home"));  // as on the board
    oseltest__writeFile(rooted("/proc/device-tree/model"), "Cavium ThunderX CN81XX board");
  }

  // One start of a program: its own process, as on the target.
  pid_t startProgram() {
    const pid_t pid = testpeers__forkChild([] {
      oseldrzsoc__doStaticInitialisaion();
      fsEfsCreateVitalDirectoriesAndFiles();
      return 0;
    });
    EXPECT_EQ(testpeers__waitChild(pid, testwait__patienceMs), 0);
    return pid;
  }

  std::string pidFile(const char* suffix) const { return rooted("/run/orbalin_procpid/brol") + suffix; }
};

TEST_F(OsStartFiles, ProcessIdFilesOnFirstStartAndAfterRestart) {
  const pid_t first = startProgram();
  EXPECT_EQ(oseltest__readFile(pidFile(".pid")), std::to_string(first));
  EXPECT_EQ(oseltest__readFile(pidFile(".pid.prev")), std::to_string(first));
  for (const char* directory : {"/home/orbalin/crash", "/home/orbalin/ram", "/run/ziptmp", "/run/orbalin_procpid"}) {
    struct stat info;
    ASSERT_EQ(stat(rooted(directory).c_str(), &info), 0) << directory;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
  }
  struct stat info;
  ASSERT_EQ(stat(rooted("/home/orbalin/ram").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const pid_t second = startProgram();
  EXPECT_EQ(oseltest__readFile(pidFile(".pid")), std::to_string(second));
  EXPECT_EQ(oseltest__readFile(pidFile(".pid.prev")), std::to_string(first));
}

TEST_F(OsStartFiles, ErrorOutputLinesAreCutAt255CharactersRamlogLinesAreWhole) {
  const pid_t pid = testpeers__forkChild([] {
    osErrInitOselErrorOutputDevice();
    oselerror__printf("%s", std::string(600, 'e').c_str());
    OsLibDeviceSynchFacadeC::ramlogWrite(std::string(700, 'r').c_str());
    return 0;
  });
  ASSERT_EQ(testpeers__waitChild(pid, testwait__patienceMs), 0);
  const std::string log = oseltest__readFile(rooted("/syslog"));
  EXPECT_NE(log.find("[brol] " + std::string(255, 'e') + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[brol] " + std::string(700, 'r') + "\n"), std::string::npos) << log;
}

TEST_F(OsStartFiles, VersionLinesOfTheStandInInOrder) {
  startProgram();
  const std::string log = oseltest__readFile(rooted("/syslog"));
  const char* const lines[] = {
      "VERSION INFO: linux device tree version = none\n",
      "VERSION INFO: BDK version = none\n",
      "VERSION INFO: compilation host sysroot version = host build\n",
      "VERSION INFO: target sysroot version = host system\n",
  };
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "in\n" << log;
    at = found;
  }
}

class OsLogCopy : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    std::filesystem::create_directories(rooted("/home/orbalin/crash"));
    std::filesystem::create_directories(rooted("/home/orbalin/logs"));
    std::filesystem::create_directories(rooted("/var/log"));
    oseltest__writeFile(rooted("/home/orbalin/logs/ramlog.log"), "ramlog lines\n");
    oseltest__writeFile(rooted("/home/orbalin/logs/runtime.log"), "runtime lines\n");
    oseltest__writeFile(rooted("/home/orbalin/logs/ibus.log"), "");
    std::string messages;
    for (int line = 1; line <= 150; ++line) messages += "line " + std::to_string(line) + "\n";
    oseltest__writeFile(rooted("/var/log/messages"), messages);
  }
  std::string copy(const char* name) const { return rooted("/home/orbalin/crash/crashlog0.") + name; }
};

TEST_F(OsLogCopy, AfterACrashTheLogsAreCopiedOnce) {
  oseltest__writeFile(rooted("/home/orbalin/crash/brol_crashlog0-20261214.tgz"), "record");
  osTrcCheckAndCopyLogFiles();
  EXPECT_EQ(oseltest__readFile(copy("ramlog.log")), "ramlog lines\n");
  EXPECT_EQ(oseltest__readFile(copy("runtime.log")), "runtime lines\n");
  EXPECT_TRUE(oseltest__exists(copy("ibus.log")));
  EXPECT_EQ(oseltest__readFile(copy("ibus.log")), "");
  const std::string messages = oseltest__readFile(rooted("/home/orbalin/crash/messages.log"));
  EXPECT_EQ(messages.rfind("This file contains the last 100 lines of /var/log/messages\n\nline 51\n", 0), 0u)
      << messages;
  EXPECT_EQ(oseltest__occurrences(messages, "\n"), 102);

  oseltest__writeFile(rooted("/home/orbalin/logs/ramlog.log"), "later lines\n");
  osTrcCheckAndCopyLogFiles();
  EXPECT_EQ(oseltest__readFile(copy("ramlog.log")), "ramlog lines\n");
}

TEST_F(OsLogCopy, WithoutACrashRecordNothingIsCopied) {
  oseltest__writeFile(rooted("/home/orbalin/crash/crashlog1-old.tgz"), "record");
  osTrcCheckAndCopyLogFiles();
  EXPECT_EQ(oseltest__entries(rooted("/home/orbalin/crash")).size(), 1u);
}

TEST_F(OselRootTest, StartIndicationAndRestartCausesRoundTrip) {
  std::filesystem::create_directories(rooted("/run"));
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getStartIndication(), 0u);
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getSatRestartCause(), 0);
  OsErrDeviceSynchFacadeC::setStartIndication(5);
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getStartIndication(), 5u);
  EXPECT_EQ(oseltest__readFile(rooted("/run/orbalin_startIndication")).size(), 4u);
  OsErrDeviceSynchFacadeC::setStartIndication(0x01020304);
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getStartIndication(), 0x01020304u);

  OsErrDeviceSynchFacadeC::setSatRestartOldCause(static_cast<SatRestartCauseEnu>(0x102));
  OsErrDeviceSynchFacadeC::setSatRestartCause(static_cast<SatRestartCauseEnu>(3));
  OsErrDeviceSynchFacadeC::setSatOfflineTrigger(static_cast<SatRestartCauseEnu>(4));
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getSatRestartOldCause(), 2);
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getSatRestartCause(), 3);
  EXPECT_EQ(OsErrDeviceSynchFacadeC::getSatOfflineTrigger(), 4);
  EXPECT_EQ(oseltest__readFile(rooted("/run/orbalin_satRestartCause")).size(), 1u);
}

}  // namespace
