// A server that falls silent or dies: the configured down action, and no
// thread left waiting.

#include "ruvolib.h"

#include "support/fakeserver.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testtime.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvolibserverdown_slow_test {

// Far from the built-in 6, so that a library deaf to it fails; at least 3,
// the server's ping period, so that a running server never counts as down.
const uint32_t limitSec = 3;
// The silence after the last byte read that takes the server down.
const double silenceMs = (limitSec + 1) * 1000.0;
// The SIGTERM and SIGKILL actions wait this long after their flush. Only
// "not before": from outside, the wait is not told apart from the flush
// before it, which takes what the other programs left unwritten, nor from the
// end of the program after it (seen 0.4 to 0.9 s beyond a flush of the test
// itself on a loaded machine).
const double actionWaitMs = 1000;
// What follows the detection, the flush of the file systems and the end of
// the program (in a sanitizer build the leak check of an exit), takes what
// the machine gives it.
const int endPatienceMs = 60000;
const int waitedOk = 0;
const int waitedOther = 1;
const uint32_t moduleRef = 0x21;
const uint32_t downerSpid = 0x00020005;

bool fileHas(const std::string& path, const char* text) {
  std::ifstream in(path);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return content.find(text) != std::string::npos;
}

TEST(RuvolibServerDown, SilentServerMakesTheProgramTakeItsConfiguredAction) {
  const struct {
    uint32_t action;
    const char* line;  // logged when the server counts as down
    bool exited;       // else killed by a signal
    int code;          // exit status or signal
    bool waits;        // the SIGTERM and SIGKILL actions flush, then wait a second
  } cases[] = {
      {0, "Server down: action NONE   : errno=110  mNo=2", true, waitedOk, false},
      {1, " Server down: action ABORT  : errno=110  mNo=2", false, SIGABRT, false},
      {2, "Server down: action EXIT   : errno=110  mNo=2", true, 100, false},
      {3, "Server down: action SIGTERM : errno=110  mNo=2", false, SIGTERM, true},
      {4, "Server down: action SIGKILL : errno=110  mNo=2", false, SIGKILL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TestPeerConfigC config(TestPeerConfigS{false, limitSec, c.action});
    FakeServerC server(config.udsPath());
    config.useInThisProcess();
    // The program's system-log lines, where its down action shows first: the
    // connection channel is on for it (the program is named after its
    // thread).
    const std::string log = config.workingDir() + "/downer.log";
    std::ofstream(config.workingDir() + "/config/_downer_CliSerPrint.txt") << "print C syslog\n";
    const pid_t child = testpeers__forkChild([&log] {
      signal(SIGTERM, SIG_DFL);
      setenv("OSEL_SYSLOG_FILE", log.c_str(), 1);
      pthread_setname_np(pthread_self(), "downer");
      RuvoLibEndpoint* me = testpeers__open("downer");
      if (me == nullptr) return 10;
      void* signal = nullptr;
      errno = 0;
      if (ruvo__receive(me, &signal, nullptr) != -1 || errno != 502) return waitedOther;
      errno = 0;
      if (ruvo__getSpidType(me, ruvo__get_spid(me)) != -1 || errno != 502) return waitedOther;
      return waitedOk;
    });
    FakeMessageS message;
    ASSERT_TRUE(server.handshake(moduleRef, message));
    ASSERT_TRUE(server.answerOpen(downerSpid, message));
    const double lastSentMs = server.lastSendMs();
    ASSERT_TRUE(server.nextOf(CS_RECEIVE, message, testwait__patienceMs));
    // How late the same loop of one-second waits ends on this machine, taken
    // by a thread of the test while the program waits out its silence.
    auto late = std::async(std::launch::async, [] { return testtime__wakeLateness(10, silenceMs); });
    // The last look that did not find the line: the action began after it.
    double notYetMs = lastSentMs;
    double detectedMs = 0;
    const bool detected = testwait__until(
        [&] {
          const double looking = testtime__nowMs();
          if (fileHas(log, c.line)) {
            // Once read: the line may have come while the test looked.
            detectedMs = testtime__nowMs();
            return true;
          }
          notYetMs = looking;
          return false;
        },
        endPatienceMs, 10);
    const int status = testpeers__waitChild(child, endPatienceMs);
    const double endedMs = testtime__nowMs();
    const double loopLateMs = late.get().loopMs(limitSec + 1);
    ASSERT_TRUE(detected) << "the server never counted as down";
    EXPECT_EQ("", testtime__once(detectedMs - lastSentMs, silenceMs, loopLateMs));
    ASSERT_NE(status, -1) << "action not taken";
    if (c.exited) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.code) << status;
    }
    if (c.waits) {
      EXPECT_GE(endedMs - notYetMs, actionWaitMs) << "the program ended before its wait";
    }
  }
}

TEST(RuvolibServerDown, KilledServerWakesEveryWaitingThreadWith502) {
  // A silence limit far beyond the tests' patience: a wake within that comes
  // from the closed connection, not from the silence.
  const uint32_t longLimitSec = 120;
  TestPeerServerC server(TestPeerConfigS{false, longLimitSec, 0});
  ASSERT_TRUE(server.start()) << server.output();
  std::atomic<int> opened{0};
  auto waiter = [&opened](const char* name) {
    return std::async(std::launch::async, [name, &opened] {
      RuvoLibEndpoint* me = testpeers__open(name);
      if (me == nullptr) return -2;
      ++opened;
      void* signal = nullptr;
      errno = 0;
      const int result = ruvo__receive(me, &signal, nullptr);
      const int woken = result == -1 ? errno : 0;
      errno = 0;
      const bool laterFails = testpeers__send(me, ruvo__get_spid(me), 1) == -1 && errno == 502;
      ruvo__close(me);
      return laterFails ? woken : -3;
    });
  };
  auto first = waiter("waiterA");
  auto second = waiter("waiterB");
  // Killed once both are registered: an open still waiting for its answer is
  // not what this case is about.
  ASSERT_TRUE(testwait__until([&] { return opened == 2; }, testwait__patienceMs)) << "the waiters did not open";
  server.stop();
  const auto patience = std::chrono::milliseconds(testwait__patienceMs);
  ASSERT_EQ(first.wait_for(patience), std::future_status::ready) << "a thread was left waiting";
  ASSERT_EQ(second.wait_for(patience), std::future_status::ready) << "a thread was left waiting";
  EXPECT_EQ(first.get(), 502);
  EXPECT_EQ(second.get(), 502);
}

}  // namespace
