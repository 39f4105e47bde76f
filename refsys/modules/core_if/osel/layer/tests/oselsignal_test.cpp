// The layer's receives, hunts and attaches in the test program's threads,
// driven by this test as a process of another program.

#include "support/oselTestProgram.h"

#include "oselhunt.h"
#include "oselphantom.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace oselsignal_test {

const int stopLimitMs = 10000;

std::vector<uint8_t> sequence(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

std::string phantomName(const std::string& remoteName, uint32_t spid) {
  char name[oselThreadNameSize];
  oselphantom__name(remoteName.c_str(), spid, name);
  return name;
}

// An outside process on a thread of its own, open until the object goes.
class OutsideProcessC {
 public:
  explicit OutsideProcessC(std::string name, int openAfterMs = 0)
      : thread_([this, name, openAfterMs] {
          std::this_thread::sleep_for(std::chrono::milliseconds(openAfterMs));
          RuvoLibEndpoint* me = testpeers__open(name.c_str());
          spid_ = ruvo__get_spid(me);
          while (!close_) {
            const uint32_t number = sendNumber_.exchange(0);
            if (number != 0) testpeers__send(me, target_, number);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          ruvo__close(me);
        }) {}
  ~OutsideProcessC() { close(); }
  void sendOnce(uint32_t to, uint32_t number) {
    target_ = to;
    sendNumber_ = number;
  }
  void close() {
    close_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint32_t spid() const { return spid_; }

 private:
  std::atomic<bool> close_{false};
  std::atomic<uint32_t> spid_{0};
  std::atomic<uint32_t> target_{0};
  std::atomic<uint32_t> sendNumber_{0};
  std::thread thread_;
};

class OselSignal : public OselRunningProgramTest {
 protected:
  void TearDown() override {
    program_.signal(SIGTERM);
    const int status = program_.wait(stopLimitMs);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_.err();
  }
};

TEST_F(OselSignal, FilteredReceiveTakesMatchesInQueueOrderAndLeavesTheRest) {
  const uint32_t first = 0x7B00;
  const uint32_t other = 0x7C00;
  const struct {
    uint32_t count;
    const char* expected;
  } cases[] = {
      {1, "F7B00/1 F7B00/3 F7B00/5 R7C00/2 R7C00/4 "},
      {254, "F7B00/1 F7B00/3 F7BFD/5 R7C00/2 R7C00/4 "},
      // Longer filters are refused: everything stays queued, in order.
      {255, "R7B00/1 R7C00/2 R7B00/3 R7C00/4 R7BFE/5 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string argument = "400 " + std::to_string(c.count) + " 7B00";
    const std::vector<uint8_t> text(argument.begin(), argument.end());
    ASSERT_EQ(testpeers__send(me_, alpha_, oseltp::cmdFilter, static_cast<uint32_t>(text.size() + 5), text), 0);
    // The last one carries the highest number of the filter.
    const uint32_t queue[] = {first, other, first, other, first + c.count - 1};
    for (uint32_t n = 0; n < 5; ++n) ASSERT_EQ(testpeers__send(me_, alpha_, queue[n], 8, sequence(n + 1)), 0);
    void* reply = testpeers__waitSignal(me_, oseltp::replyTo(oseltp::cmdFilter), testwait__patienceMs);
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(static_cast<const char*>(reply) + 4, c.expected);
    testpeers__free(me_, reply);
  }
}

TEST_F(OselSignal, ReceiveForOneNumberAlsoTakesTheShutdownSignal) {
  const struct {
    uint32_t sent;  // 0: nothing
    const char* answer;
  } cases[] = {{0, "got=none"}, {oselSigShutdown, "got=80000200"}, {0x7A99, "got=00007A99"}};
  for (const auto& c : cases) {
    const std::string argument = "600 7A99";
    const std::vector<uint8_t> text(argument.begin(), argument.end());
    ASSERT_EQ(testpeers__send(me_, alpha_, oseltp::cmdWait, static_cast<uint32_t>(text.size() + 5), text), 0);
    if (c.sent != 0) {
      ASSERT_EQ(testpeers__send(me_, alpha_, c.sent), 0);
    }
    void* reply = testpeers__waitSignal(me_, oseltp::replyTo(oseltp::cmdWait), testwait__patienceMs);
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(static_cast<const char*>(reply) + 4, c.answer);
    testpeers__free(me_, reply);
  }
}

TEST_F(OselSignal, SendToThreadIdZeroFailsAndKeepsTheBuffer) {
  EXPECT_EQ(oseltest__command(me_, alpha_, oseltp::cmdSendToZero), "result=-1 kept=1");
  EXPECT_EQ(testpeers__waitSignal(me_, oseltp::cmdEcho, 300), nullptr);
}

TEST_F(OselSignal, HuntOfAThreadOfTheProgramAnswersFromTheCache) {
  // A stray hunt answer waits in the hunter's queue: a hunt that asked the
  // kernel would take it and answer the decoy.
  OutsideProcessC decoy("decoy");
  ASSERT_TRUE(oseltest__eventually([&] { return decoy.spid() != 0; }));
  const uint32_t betaTid = static_cast<uint32_t>(oseltest__task(program_.pid(), "tpBetaProc").tid);
  const std::string argument = "400 -1 tpBetaProc";
  const std::vector<uint8_t> text(argument.begin(), argument.end());
  ASSERT_EQ(testpeers__send(me_, alpha_, oseltp::cmdHunt, static_cast<uint32_t>(text.size() + 5), text), 0);
  decoy.sendOnce(alpha_, oselSigHunt);
  void* reply = testpeers__waitSignal(me_, oseltp::replyTo(oseltp::cmdHunt), testwait__patienceMs);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(reply) + 4), "tid=" + std::to_string(betaTid) + " name=tpBetaProc");
  testpeers__free(me_, reply);
}

TEST_F(OselSignal, HuntWithALimitWaitsForANameThatOpensLater) {
  OutsideProcessC late("lateProc", 500);
  const std::string answer = oseltest__command(me_, alpha_, oseltp::cmdHunt, "0 4000 lateProc", 8000);
  // The kernel can answer the hunt before the opening thread has stored its id.
  ASSERT_TRUE(oseltest__eventually([&] { return late.spid() != 0; }));
  const OselTaskS phantom = oseltest__task(program_.pid(), phantomName("lateProc", late.spid()));
  ASSERT_NE(phantom.tid, -1);
  EXPECT_EQ(answer, "tid=" + std::to_string(phantom.tid) + " name=" + phantomName("lateProc", late.spid()));
  // Nothing found: thread id 0, whose name is the main thread's.
  EXPECT_EQ(oseltest__command(me_, alpha_, oseltp::cmdHunt, "0 300 neverProc"), "tid=0 name=oseltest");
}

TEST_F(OselSignal, ALateAnswerOfAHuntThatGaveUpIsNotTakenForAnotherName) {
  EXPECT_EQ(oseltest__command(me_, alpha_, oseltp::cmdHunt, "0 200 slowProc"), "tid=0 name=oseltest");
  // slowProc opens while the thread hunts otherProc: the kernel answers the
  // first hunt then, into the same queue.
  OutsideProcessC slow("slowProc", 300);
  OutsideProcessC other("otherProc", 1500);
  const std::string answer = oseltest__command(me_, alpha_, oseltp::cmdHunt, "0 6000 otherProc", 9000);
  ASSERT_TRUE(oseltest__eventually([&] { return other.spid() != 0; }));
  const OselTaskS phantom = oseltest__task(program_.pid(), phantomName("otherProc", other.spid()));
  ASSERT_NE(phantom.tid, -1);
  EXPECT_EQ(answer, "tid=" + std::to_string(phantom.tid) + " name=" + phantomName("otherProc", other.spid()));
}

TEST_F(OselSignal, AttachReportsTheEndOfTheWatchedProcess) {
  OutsideProcessC watched("watched");
  ASSERT_TRUE(oseltest__eventually([&] { return watched.spid() != 0; }));
  const std::string answer = oseltest__command(me_, alpha_, oseltp::cmdAttach, "watched");
  ASSERT_EQ(answer.rfind("ref=", 0), 0u);
  EXPECT_NE(answer, "ref=0");
  EXPECT_EQ(testpeers__waitSignal(me_, oseltp::attachEnded, 300), nullptr) << "still open";
  watched.close();
  void* ended = testpeers__waitSignal(me_, oseltp::attachEnded, testwait__patienceMs);
  ASSERT_NE(ended, nullptr);
  testpeers__free(me_, ended);
}

// A thread the layer did not make has no endpoint: every operation answers
// at once, without a kernel.
TEST(OselSignalWithoutEndpoint, OperationsAnswerNullZeroOrMinusOne) {
  void* sig = nullptr;
  EXPECT_EQ(osel_allocSig(8, 1), nullptr);
  EXPECT_EQ(osel_allocSigClear(8, 1), nullptr);
  EXPECT_EQ(osel_sigSize(&sig), 0u);
  EXPECT_EQ(osel_reAllocSigBuffer(&sig, 8), -1);
  EXPECT_EQ(osel_sendSigToThreadId(1, &sig), -1);
  EXPECT_EQ(osel_sender(&sig), 0u);
  EXPECT_EQ(osel_receiveAll(), nullptr);
  const uint32_t filter[] = {1, 0x7A99};
  EXPECT_EQ(osel_receiveSigFromListWithTimeout(100, filter), nullptr);
  EXPECT_EQ(osel_hunt("tpAlphaProc"), 0u);
  EXPECT_EQ(osel_attachToThreadId(1, &sig), 0u);
  uint32_t reference = 1;
  EXPECT_EQ(osel_detach(&reference), -1);
  EXPECT_EQ(osel_getThreadId(), 0u);
}

}  // namespace
