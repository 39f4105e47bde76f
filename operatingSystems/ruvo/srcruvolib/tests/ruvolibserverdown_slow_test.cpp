// A server that falls silent (SIGSTOP) or dies (SIGKILL): the configured
// down action, and no thread left waiting.

#include "ruvolib.h"

#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ruvolibserverdown_slow_test {

using Clock = std::chrono::steady_clock;

// The server pings every 3 seconds, so the shortest limit that never counts a
// running server as down is 3.
const uint32_t limitSec = 3;
// A sanitizer build ends a program slower (the exit-time leak check alone
// takes some hundred milliseconds).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const long sanitizerSlackMs = 1000;
#else
const long sanitizerSlackMs = 0;
#endif
const int waitedOk = 0;
const int waitedOther = 1;

long msSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST(RuvolibServerDown, SilentServerMakesTheProgramTakeItsConfiguredAction) {
  const struct {
    uint32_t action;
    bool exited;   // else killed by a signal
    int code;      // exit status or signal
    long extraMs;  // the SIGTERM and SIGKILL actions wait a second first
  } cases[] = {
      {0, true, waitedOk, 0}, {1, false, SIGABRT, 0}, {2, true, 100, 0}, {3, false, SIGTERM, 1000},
      {4, false, SIGKILL, 1000},
  };
  for (const auto& c : cases) {
    TestPeerServerC server(TestPeerConfigS{false, limitSec, c.action});
    ASSERT_TRUE(server.start()) << server.output();
    int opened[2];
    ASSERT_EQ(pipe(opened), 0);
    const pid_t child = testpeers__forkChild([&opened] {
      signal(SIGTERM, SIG_DFL);
      close(opened[0]);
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
    const int status = testpeers__waitChild(child, 10000);
    const long tookMs = msSince(paused);
    server.resume();
    ASSERT_NE(status, -1) << "action " << c.action << " not taken";
    if (c.exited) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << "action " << c.action << " " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.code) << "action " << c.action << " " << status;
    }
    EXPECT_LE(tookMs, (limitSec + 1) * 1000 + c.extraMs + 1200 + sanitizerSlackMs) << "action " << c.action;
  }
}

TEST(RuvolibServerDown, KilledServerWakesEveryWaitingThreadWith502) {
  TestPeerServerC server;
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
  const auto opening = Clock::now();
  while (opened < 2 && msSince(opening) < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(opened, 2) << "the waiters did not open";
  const auto killed = Clock::now();
  server.stop();
  ASSERT_EQ(first.wait_for(std::chrono::seconds(3)), std::future_status::ready) << "a thread was left waiting";
  ASSERT_EQ(second.wait_for(std::chrono::seconds(3)), std::future_status::ready) << "a thread was left waiting";
  EXPECT_EQ(first.get(), 502);
  EXPECT_EQ(second.get(), 502);
  EXPECT_LT(msSince(killed), 2500);
}

}  // namespace
