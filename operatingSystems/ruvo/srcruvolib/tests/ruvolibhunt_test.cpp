// Hunt and attach through a real kernel server, across programs.

#include "ruvolib.h"

#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace ruvolibhunt_test {

const uint32_t quitSig = 0x2000;
const uint32_t limitMs = 5000;

// A child program that opens name (when a gate pipe is given, once a byte
// comes through it) and waits until told to quit. Forked before the test
// uses the library itself.
pid_t otherProgram(const char* name, const int* gate = nullptr) {
  return testpeers__forkChild([name, gate] {
    char go = 0;
    if (gate != nullptr && (close(gate[1]) != 0 || read(gate[0], &go, 1) != 1)) return 12;
    RuvoLibEndpoint* me = testpeers__open(name);
    if (me == nullptr) return 10;
    void* quit = testpeers__waitSignal(me, quitSig, 60000);
    if (quit == nullptr) return 11;
    testpeers__free(me, quit);
    ruvo__close(me);
    return 0;
  });
}

class RuvolibHunt : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start()) << server_.output(); }
  TestPeerServerC server_;
};

TEST_F(RuvolibHunt, FindsTheProcessOfAnotherProgramAndAsksAboutIt) {
  const pid_t child = otherProgram("target");
  RuvoLibEndpoint* me = testpeers__open("hunter");
  ASSERT_NE(me, nullptr);
  const uint32_t target = testpeers__hunt(me, "target", limitMs);
  ASSERT_NE(target, 0u);
  EXPECT_EQ(ruvo__getSpidType(me, target), 1);
  EXPECT_NE(ruvo__get_owner(me, target), 0u);
  char* name = nullptr;
  EXPECT_EQ(ruvo__get_name(me, target, &name), 0);
  EXPECT_STREQ(name, "target");
  ruvo__free_name(me, &name);
  // The cache answers another program's process only from its third lookup.
  uint32_t cached = 1;
  for (uint32_t expected : {0u, 0u, target}) {
    ruvo__huntCache(me, "target", &cached);
    EXPECT_EQ(cached, expected);
  }
  ASSERT_EQ(testpeers__send(me, target, quitSig), 0);
  const int status = testpeers__waitChild(child, limitMs);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The server learns of the close from the ended connection, on its own time.
  testwait__until([&] { return ruvo__getSpidType(me, target) == 5; }, limitMs, 10);
  EXPECT_EQ(ruvo__getSpidType(me, target), 5) << "closed";
}

TEST_F(RuvolibHunt, HuntForANameThatOpensLaterIsAnsweredThen) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  const pid_t child = otherProgram("late", gate);
  close(gate[0]);
  RuvoLibEndpoint* me = testpeers__open("early");
  ASSERT_NE(me, nullptr);
  void* huntSignal = ruvo__allocFL(__FILE__, __LINE__, me, 8, 0x3000);
  ASSERT_EQ(ruvo__hunt(me, "late", &huntSignal), 0);
  EXPECT_EQ(huntSignal, nullptr);
  EXPECT_EQ(testpeers__waitSignal(me, 0x3000, 300), nullptr) << "nobody called late yet";
  ASSERT_EQ(write(gate[1], "o", 1), 1);
  void* answer = testpeers__waitSignal(me, 0x3000, limitMs);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(ruvo__sigsize(me, &answer), 8u) << "the hunt signal comes back as it was";
  const uint32_t late = ruvo__sender(me, &answer);
  EXPECT_NE(late, 0u);
  testpeers__free(me, answer);
  testpeers__send(me, late, quitSig);
  testpeers__waitChild(child, limitMs);
  close(gate[1]);
}

TEST_F(RuvolibHunt, AttachFiresWhenTheOtherProgramIsKilled) {
  const pid_t child = otherProgram("victim");
  RuvoLibEndpoint* me = testpeers__open("watcher");
  ASSERT_NE(me, nullptr);
  const uint32_t victim = testpeers__hunt(me, "victim", limitMs);
  ASSERT_NE(victim, 0u);
  uint32_t kept = ruvo__attach(me, nullptr, victim);
  ASSERT_NE(kept, 0u);
  uint32_t detached = ruvo__attach(me, nullptr, victim);
  ASSERT_NE(detached, 0u);
  EXPECT_EQ(ruvo__detach(me, &detached), 0);
  EXPECT_EQ(detached, 0u);
  kill(child, SIGKILL);
  testpeers__waitChild(child, limitMs);
  void* fired = testpeers__waitSignal(me, 252, limitMs);
  ASSERT_NE(fired, nullptr);
  EXPECT_EQ(ruvo__sender(me, &fired), victim);
  testpeers__free(me, fired);
  EXPECT_EQ(testpeers__waitSignal(me, 252, 300), nullptr) << "the detached attach stays silent";
}

}  // namespace
