// Threads as processes, seen from outside the test program: priorities,
// stacks, and phantom threads for the processes of another program (this
// test).

#include "support/oselTestProgram.h"

#include "oselphantom.h"
#include "oselthread.h"
#include "oselthreadprio.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sys/wait.h>
#include <thread>

namespace oselthread_test {

const int stopLimitMs = 10000;

std::string phantomName(const std::string& remoteName, uint32_t spid) {
  char name[oselThreadNameSize];
  oselphantom__name(remoteName.c_str(), spid, name);
  return name;
}

class OselThread : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start()) << server_.output(); }

  void startProgram(const OselChildOptionsS& options = {}) {
    program_ = std::make_unique<OselTestProgramC>(options);
    ASSERT_TRUE(program_->start()) << program_->err();
    me_ = testpeers__open("ctl");
    ASSERT_NE(me_, nullptr);
  }

  uint32_t spidOf(const char* name) { return testpeers__hunt(me_, name, testwait__patienceMs); }

  void stopProgram() {
    program_->signal(SIGTERM);
    const int status = program_->wait(stopLimitMs);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_->err();
  }

  TestPeerServerC server_;
  std::unique_ptr<OselTestProgramC> program_;
  RuvoLibEndpoint* me_ = nullptr;
};

TEST(OselThreadPriority, MapsProcessPrioritiesToLinuxPriorities) {
  const struct {
    int32_t priority;
    int linux;
  } cases[] = {{0, 80}, {1, 79}, {6, 74}, {30, 50}, {31, 50}, {200, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(mapOsePrioToLinuxPrio(c.priority), c.linux) << c.priority;
    EXPECT_EQ(mapLinuxPrioToOsePrio(c.linux), c.priority > 30 ? 30 : c.priority) << c.linux;
  }
}

TEST_F(OselThread, RealTimeSchedulingFollowsTheThreadTable) {
  OselChildOptionsS options;
  options.realTime = true;
  startProgram(options);
  const struct {
    const char* name;
    int linuxPriority;
  } table[] = {{"osel_cleanup", 50},  {"osel_alarmSrv", 79}, {"tpAlphaProc", 74},
               {"tpBetaProc", 80},    {"tpGammaProc", 50},   {"tpHunterProc", 69}};
  for (const auto& row : table) {
    const OselTaskS task = oseltest__task(program_->pid(), row.name);
    EXPECT_EQ(task.policy, SCHED_FIFO) << row.name;
    EXPECT_EQ(task.rtPriority, row.linuxPriority) << row.name;
  }
  OselTaskS mainThread{-1, "", -1, -1};
  for (const OselTaskS& task : oseltest__tasks(program_->pid())) {
    if (task.tid == program_->pid()) mainThread = task;
  }
  EXPECT_EQ(mainThread.policy, SCHED_FIFO);
  EXPECT_EQ(mainThread.rtPriority, 79);
  // A change is read back from the thread's Linux priority.
  EXPECT_EQ(oseltest__command(me_, spidOf("tpGammaProc"), oseltp::cmdPrio, "3"), "old=30 now=3");
  EXPECT_EQ(oseltest__task(program_->pid(), "tpGammaProc").rtPriority, 77);
  stopProgram();
}

TEST_F(OselThread, WithoutRealTimeRecordsHoldPrioritiesAndRaisedStacks) {
  startProgram();
  for (const OselTaskS& task : oseltest__tasks(program_->pid())) {
    if (task.name.compare(0, 3, "LR_") != 0) {
      EXPECT_EQ(task.policy, SCHED_OTHER) << task.name;
    }
  }
  const uint32_t alpha = spidOf("tpAlphaProc");
  const std::string floor = std::to_string(oselStackFloor);
  const struct {
    const char* name;
    std::string expected;
  } records[] = {
      {"osel_cleanup", "type=1 prio=30 stack=" + floor + " term=2"},
      {"osel_alarmSrv", "type=1 prio=1 stack=" + floor + " term=1"},
      {"tpAlphaProc", "type=1 prio=6 stack=" + floor + " term=2"},
      {"tpGammaProc", "type=1 prio=31 stack=" + floor + " term=2"},
      {"oseltest", "type=1 prio=1 stack=0 term=1"},
  };
  for (const auto& record : records) {
    const std::string answer = oseltest__command(me_, alpha, oseltp::cmdInfo, record.name);
    EXPECT_NE(answer.find(record.expected), std::string::npos) << record.name << ": " << answer;
  }
  const uint32_t gamma = spidOf("tpGammaProc");
  const struct {
    const char* priority;
    const char* answer;
  } changes[] = {{"3", "old=30 now=3"}, {"-1", "old=3 now=3"}, {"40", "old=3 now=40"}};
  for (const auto& change : changes) {
    EXPECT_EQ(oseltest__command(me_, gamma, oseltp::cmdPrio, change.priority), change.answer) << change.priority;
  }
  EXPECT_NE(program_->err().find("E| [OSEL] Error, trying to change priority of interrupt thread or hdAnaProc, "
                                 "this is not allowed, returning oldPrio=3\n"),
            std::string::npos);
  stopProgram();
}

TEST_F(OselThread, PhantomStandsForAnOutsideProcessUntilItEnds) {
  startProgram();
  const uint32_t alpha = spidOf("tpAlphaProc");
  const uint32_t beta = spidOf("tpBetaProc");
  const std::string name = phantomName("ctl", ruvo__get_spid(me_));
  // The answer goes to osel_sender, the phantom's thread id, and reaches us.
  const std::string answer = oseltest__command(me_, alpha, oseltp::cmdEcho);
  const OselTaskS phantom = oseltest__task(program_->pid(), name);
  ASSERT_NE(phantom.tid, -1) << name;
  EXPECT_EQ(answer, "sender=" + std::to_string(phantom.tid) + " name=" + name);
  EXPECT_EQ(oseltest__command(me_, beta, oseltp::cmdEcho), answer) << "one phantom for both threads";
  EXPECT_EQ(oseltest__command(me_, alpha, oseltp::cmdInfo, name),
            "tid=" + std::to_string(phantom.tid) + " type=3 prio=0 stack=" + std::to_string(oselStackFloor) +
                " term=2");

  // The outside process ends: so does its phantom; a new process of the same
  // name gets a new one.
  ruvo__close(me_);
  EXPECT_TRUE(oseltest__eventually([&] { return oseltest__task(program_->pid(), name).tid == -1; }));
  me_ = testpeers__open("ctl");
  ASSERT_NE(me_, nullptr);
  const std::string newName = phantomName("ctl", ruvo__get_spid(me_));
  ASSERT_NE(newName, name);
  EXPECT_NE(oseltest__command(me_, alpha, oseltp::cmdEcho).find(" name=" + newName), std::string::npos);
  EXPECT_EQ(oseltest__command(me_, alpha, oseltp::cmdInfo, name), "none");
  stopProgram();
}

TEST_F(OselThread, ThreadsReceivingTheFirstSignalAtOnceMakeOnePhantom) {
  startProgram();
  const std::vector<uint32_t> targets{spidOf("tpAlphaProc"), spidOf("tpBetaProc"), spidOf("tpGammaProc")};
  const int senders = 8;
  const uint32_t replyLimitMs = 20000;
  std::atomic<int> done{0};
  std::atomic<bool> release{false};
  std::vector<std::string> answers(senders * targets.size());
  std::vector<uint32_t> spids(senders);
  std::vector<std::thread> threads;
  for (int s = 0; s < senders; ++s) {
    threads.emplace_back([&, s] {
      RuvoLibEndpoint* me = testpeers__open(("twin" + std::to_string(s)).c_str());
      spids[s] = ruvo__get_spid(me);
      for (uint32_t target : targets) testpeers__send(me, target, oseltp::cmdEcho, 5);
      for (size_t t = 0; t < targets.size(); ++t) {
        void* reply = testpeers__waitSignal(me, oseltp::replyTo(oseltp::cmdEcho), replyLimitMs);
        if (reply == nullptr) continue;
        answers[s * targets.size() + t] = static_cast<const char*>(reply) + 4;
        testpeers__free(me, reply);
      }
      ++done;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ruvo__close(me);
    });
  }
  // Each sender gives up on a reply after its limit, so all of them get here;
  // they keep their processes, and so their phantoms, until released.
  while (done < senders) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int s = 0; s < senders; ++s) {
    const std::string name = phantomName("twin" + std::to_string(s), spids[s]);
    EXPECT_EQ(oseltest__countTasks(program_->pid(), name.substr(0, 15)), 1) << name;
    for (size_t t = 0; t < targets.size(); ++t) {
      EXPECT_NE(answers[s * targets.size() + t].find(" name=" + name), std::string::npos)
          << answers[s * targets.size() + t];
    }
  }
  release = true;
  for (std::thread& thread : threads) thread.join();
  stopProgram();
}

TEST_F(OselThread, DynamicThreadRunsUntilAnotherThreadCancelsIt) {
  startProgram();
  const uint32_t alpha = spidOf("tpAlphaProc");
  const std::string made = oseltest__command(me_, alpha, oseltp::cmdCreate, "tpDynProc");
  const OselTaskS task = oseltest__task(program_->pid(), "tpDynProc");
  ASSERT_NE(task.tid, -1);
  EXPECT_EQ(made, "tid=" + std::to_string(task.tid));
  const uint32_t dynamic = spidOf("tpDynProc");
  EXPECT_NE(oseltest__command(me_, dynamic, oseltp::cmdInfo, "tpDynProc").find(" type=2 prio=12 "), std::string::npos)
      << "dynamic, with its priority";
  // It waits in a receive when it is cancelled: it ends, its process closes.
  EXPECT_EQ(oseltest__command(me_, alpha, oseltp::cmdCancel, "tpDynProc"), "result=0");
  EXPECT_EQ(oseltest__task(program_->pid(), "tpDynProc").tid, -1);
  EXPECT_TRUE(oseltest__eventually([&] { return ruvo__getSpidType(me_, dynamic) == 5; }));
  EXPECT_NE(program_->out().find("[tp] tpDynProc ended"), std::string::npos);
  EXPECT_EQ(oseltest__command(me_, alpha, oseltp::cmdCancel, "tpDynProc"), "result=0") << "no such thread";
  stopProgram();
}

TEST_F(OselThread, LongOutsideNameIsShortenedForItsPhantom) {
  startProgram();
  const std::string longName(200, 'x');
  RuvoLibEndpoint* outsider = nullptr;
  std::string answer;
  std::thread sender([&] {
    outsider = testpeers__open(longName.c_str());
    answer = oseltest__command(outsider, testpeers__hunt(outsider, "tpAlphaProc", testwait__patienceMs), oseltp::cmdEcho);
    const std::string expected = "p_" + std::string(114, 'x') + "_0x";
    EXPECT_NE(answer.find(" name=" + expected), std::string::npos) << answer;
    ruvo__close(outsider);
  });
  sender.join();
  EXPECT_NE(answer, "");
  EXPECT_EQ(phantomName(longName, 0x10002).size(), 127u);
  stopProgram();
}

}  // namespace
