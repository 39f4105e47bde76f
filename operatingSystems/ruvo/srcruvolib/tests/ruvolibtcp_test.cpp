// The library over TCP, against a server bound to a loopback address.

#include "ruvolib.h"

#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/wait.h>

namespace ruvolibtcp_test {

const uint32_t requestSig = 0x500;
const uint32_t replySig = 0x501;
const uint32_t size = 1000;
const uint32_t limitMs = 5000;

TEST(RuvolibTcp, ProgramsExchangeSignalsOverTcp) {
  TestPeerServerC server(TestPeerConfigS{true, 6, 0});
  ASSERT_TRUE(server.start()) << server.output();
  // From now on the Unix-domain path leads nowhere: only TCP reaches the server.
  std::ofstream(server.config().workingDir() + "/config/udsFileName.txt") << "/nonexistent/s\n";
  const pid_t echo = testpeers__forkChild([] {
    RuvoLibEndpoint* me = testpeers__open("tcpEcho");
    if (me == nullptr) return 10;
    void* request = testpeers__waitSignal(me, requestSig, limitMs);
    if (request == nullptr) return 11;
    std::memcpy(request, &replySig, sizeof(replySig));
    const uint32_t from = ruvo__sender(me, &request);
    const int sent = ruvo__send(me, &request, from);
    ruvo__close(me);
    return sent == 0 ? 0 : 12;
  });
  RuvoLibEndpoint* me = testpeers__open("tcpAsker");
  ASSERT_NE(me, nullptr);
  const uint32_t to = testpeers__hunt(me, "tcpEcho", limitMs);
  ASSERT_NE(to, 0u);
  std::vector<uint8_t> payload(size - 4);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(testpeers__send(me, to, requestSig, size, payload), 0);
  void* reply = testpeers__waitSignal(me, replySig, limitMs);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(ruvo__sigsize(me, &reply), size);
  EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(reply) + 4, payload.data(), payload.size()), 0);
  EXPECT_EQ(ruvo__sender(me, &reply), to);
  testpeers__free(me, reply);
  const int status = testpeers__waitChild(echo, limitMs);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::hex << status;
  EXPECT_EQ(ruvo__close(me), 0);
}

}  // namespace
