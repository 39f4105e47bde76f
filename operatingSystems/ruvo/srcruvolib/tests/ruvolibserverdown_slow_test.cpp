// A server that falls silent (SIGSTOP) or dies (SIGKILL): the configured
// down action, and no thread left waiting.

#include "ruvolib.h"

#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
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
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ruvolibserverdown_slow_test {

using Clock = std::chrono::steady_clock;

// The server pings every 3 seconds, so the shortest limit that never counts a
// running server as down is 3.
const uint32_t limitSec = 3;
// Only the detection has a time of its own (the limit plus one second); a
// loaded machine may see it some seconds late. What follows it, the flush
// of the file systems and the end of the program (in a sanitizer build the
// leak check of an exit), takes what the machine gives it.
const long detectionSlackMs = 3000;
const int endPatienceMs = 60000;
const int waitedOk = 0;
const int waitedOther = 1;

long msSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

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
    long waitMs;       // the SIGTERM and SIGKILL actions wait a second first
  } cases[] = {
      {0, "Server down: action NONE   : errno=110  mNo=2", true, waitedOk, 0},
      {1, " Server down: action ABORT  : errno=110  mNo=2", false, SIGABRT, 0},
      {2, "Server down: action EXIT   : errno=110  mNo=2", true, 100, 0},
      {3, "Server down: action SIGTERM : errno=110  mNo=2", false, SIGTERM, 1000},
      {4, "Server down: action SIGKILL : errno=110  mNo=2", false, SIGKILL, 1000},
  };
  for (const auto& c : cases) {
    TestPeerServerC server(TestPeerConfigS{false, limitSec, c.action});
    ASSERT_TRUE(server.start()) << server.output();
    // The program's system-log lines, where its down action shows first: the
    // connection channel is on for it (the program is named after its
    // thread).
    const std::string log = server.config().workingDir() + "/downer.log";
    std::ofstream(server.config().workingDir() + "/config/_downer_CliSerPrint.txt") << "print C syslog\n";
    int opened[2];
    ASSERT_EQ(pipe(opened), 0);
    const pid_t child = testpeers__forkChild([&opened, &log] {
      signal(SIGTERM, SIG_DFL);
      close(opened[0]);
      setenv("OSEL_SYSLOG_FILE", log.c_str(), 1);
      pthread_setname_np(pthread_self(), "downer");
      RuvoLibEndpoint* me = testpeers__open("downer");
      if (me == nullptr) return 10;
      if (write(opened[1], "o", 1) != 1) return 11;
      void* signal = nullptr;
      errno = 0;
      if (ruvo__receive(me, &signal, nullptr) != -1 || errno != 502) return waitedOther;
      errno = 0;
      if (ruvo__getSpidType(me, ruvo__get_spid(me)) != -1 || errno != 502) return waitedOther;
      return waitedOk;
    });
    // Paused only once the child is registered: an open still waiting for
    // its answer is not what this case is about.
    close(opened[1]);
    pollfd ready{opened[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "action " << c.action << ": the child did not open";
    close(opened[0]);
    server.pause();
    const auto paused = Clock::now();
    // The last look that did not find the line: the action began after it.
    Clock::time_point notYet = paused;
    const bool detected = testwait__until(
        [&] {
          const auto looked = Clock::now();
          if (fileHas(log, c.line)) return true;
          notYet = looked;
          return false;
        },
        endPatienceMs, 10);
    const long detectedMs = msSince(paused);
    const int status = testpeers__waitChild(child, endPatienceMs);
    const long endedAfterNotYetMs = msSince(notYet);
    server.resume();
    ASSERT_TRUE(detected) << "action " << c.action << ": the server never counted as down";
    const long detectionLimitMs = (limitSec + 1) * 1000;
    EXPECT_LE(detectedMs, detectionLimitMs + detectionSlackMs)
        << "action " << c.action << ": the server counted as down " << detectedMs - detectionLimitMs << " ms late";
    ASSERT_NE(status, -1) << "action " << c.action << " not taken";
    if (c.exited) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << "action " << c.action << " " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.code) << "action " << c.action << " " << status;
    }
    EXPECT_GE(endedAfterNotYetMs, c.waitMs) << "action " << c.action << ": the program ended too early";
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
