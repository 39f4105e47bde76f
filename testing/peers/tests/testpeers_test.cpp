// The test peers themselves: a private server, and an outside process that
// answers by script.

#include "testchild.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace testpeers_test {

const uint32_t question = 0x100;
const uint32_t answer = 0x101;
const uint32_t unknown = 0x102;

TEST(TestPeers, ScriptedProcessAnswersWhatItsScriptKnows) {
  TestPeerServerC server;
  ASSERT_TRUE(server.start()) << server.output();
  TestPeerScriptC peer("smSysProc", {{question, [](const uint8_t* signal, uint32_t size) {
                                        std::vector<uint8_t> payload(signal + 4, signal + size);
                                        return testpeers__bytes(answer, payload);
                                      }}});
  ASSERT_TRUE(peer.start());
  RuvoLibEndpoint* me = testpeers__open("tester");
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(testpeers__hunt(me, "smSysProc", testwait__patienceMs), peer.spid());
  ASSERT_EQ(testpeers__send(me, peer.spid(), unknown), 0);
  ASSERT_EQ(testpeers__send(me, peer.spid(), question, 8, {1, 2, 3, 4}), 0);
  void* reply = testpeers__waitSignal(me, answer, testwait__patienceMs);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(ruvo__sigsize(me, &reply), 8u);
  EXPECT_EQ(static_cast<uint8_t*>(reply)[7], 4);
  testpeers__free(me, reply);
  EXPECT_EQ(peer.received(), (std::vector<uint32_t>{unknown, question}));
  peer.stop();
  EXPECT_EQ(ruvo__close(me), 0);
}

TEST(TestPeers, PrivateServersRunSideBySideAndStop) {
  TestPeerServerC first;
  TestPeerServerC second(TestPeerConfigS{true, 6, 0});
  ASSERT_TRUE(first.start()) << first.output();
  ASSERT_TRUE(second.start()) << second.output();
  EXPECT_NE(first.config().udsPath(), second.config().udsPath());
  EXPECT_NE(first.config().clientPort(), second.config().clientPort());
  const pid_t pid = first.pid();
  first.stop();
  EXPECT_EQ(kill(pid, 0), -1) << "stopped and reaped";
  EXPECT_EQ(kill(second.pid(), 0), 0);
}

TEST(TestPeers, ServerAndChildEndWithTheTestProgramThatStartedThem) {
  TestPeerServerC server;  // started by the other parent; here it only cleans up
  const std::vector<pid_t> children = testchild__childrenOfAKilledParent([&server] {
    if (!server.start()) return std::vector<pid_t>{};
    return std::vector<pid_t>{server.pid(), testpeers__forkChild([] { return pause(); })};
  });
  ASSERT_EQ(children.size(), 2u);
  for (pid_t child : children) {
    if (testchild__endsWithin(child, 5000)) continue;
    ADD_FAILURE() << child << " outlived the test program";
    kill(child, SIGKILL);
  }
}

}  // namespace
