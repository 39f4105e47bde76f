// Restart and crash requests, each in a program of its own (a forked
// child): the crash request runs a fake status tool and signals a dummy
// call-manager program found by its exact name.

#include "support/oselTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "testpeerschild.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace oscrashrequest_test {

const int signalledStatus = 42;

class OsCrashRequest : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    std::filesystem::create_directories(rooted("/home/orbalin/crash"));
    tool_ = rooted("/fakestat");
    oseltest__writeFile(tool_, "#!/bin/sh\necho \"kernel tables $*\"\n");
    chmod(tool_.c_str(), 0755);
    callManager_ = "cmgr" + std::to_string(getpid());
    setenv("OSEL_RUVOSTAT", tool_.c_str(), 1);
    setenv("OSEL_CALLMGR_NAME", callManager_.c_str(), 1);
  }

  void TearDown() override {
    for (pid_t pid : children_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    OselRootTest::TearDown();
  }

  // A program under the given name that ends with signalledStatus on SIGUSR2.
  pid_t startDummy(const std::string& name) {
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    sigprocmask(SIG_BLOCK, &usr2, nullptr);
    const pid_t pid = testpeers__forkChild([name, usr2] {
      prctl(PR_SET_NAME, name.c_str());
      int received = 0;
      sigwait(&usr2, &received);
      return signalledStatus;
    });
    sigprocmask(SIG_UNBLOCK, &usr2, nullptr);
    children_.push_back(pid);
    return pid;
  }

  pid_t start(const std::function<int()>& body) {
    const pid_t pid = testpeers__forkChild(body);
    children_.push_back(pid);
    return pid;
  }

  std::string tool_;
  std::string callManager_;
  std::vector<pid_t> children_;
};

TEST_F(OsCrashRequest, StatusToolWritesTheTablesAndTheCallManagerGetsSIGUSR2) {
  // A program whose name only begins with the call manager's is left alone.
  const pid_t similar = startDummy(callManager_ + "x");
  const pid_t callManager = startDummy(callManager_);
  usleep(100000);  // the dummies take their names
  const pid_t requester = start([]() -> int { OsLibDeviceSynchFacadeC::crashSysInOtherProcess(0, true); });
  EXPECT_EQ(testpeers__waitChild(callManager, testwait__patienceMs), signalledStatus << 8);
  EXPECT_EQ(oseltest__readFile(rooted("/home/orbalin/crash/linxstat.log")), "kernel tables -f -q -H -s -T -l 60\n");
  // The requester waits for the call manager to end the system.
  EXPECT_EQ(testpeers__waitChild(requester, 500), -1);
  EXPECT_EQ(testpeers__waitChild(similar, 100), -1);
}

TEST_F(OsCrashRequest, WithoutCrashingOthersTheProgramAbortsAndRunsNothing) {
  const pid_t requester = start([]() -> int { OsLibDeviceSynchFacadeC::crashSysInOtherProcess(0, false); });
  const int status = testpeers__waitChild(requester, testwait__patienceMs);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_FALSE(oseltest__exists(rooted("/home/orbalin/crash/linxstat.log")));
}

TEST_F(OsCrashRequest, SystemRestartWithoutBackupStopsThroughSIGTERM) {
  const pid_t program = start([] {
    OsLibDeviceSynchFacadeC::systemRestart(true, false);
    pause();
    return 0;
  });
  const int status = testpeers__waitChild(program, testwait__patienceMs);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
