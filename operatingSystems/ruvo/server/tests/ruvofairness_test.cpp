// One connection with a long backlog must not keep the server from the
// others: each pass reads only so much of one connection.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvofairness_test {

class RuvoFairnessTest : public RuvoTwoModulesTest {};

TEST_F(RuvoFairnessTest, ASignalOfAnotherConnectionOvertakesALongBacklog) {
  constexpr uint32_t kBacklog = 20000;  // about 2 MB of requests
  constexpr uint32_t kFlood = 0x5000;
  constexpr uint32_t kOther = 0x6000;
  auto c = ruvoTest__module(server, "modC");
  ASSERT_TRUE(c);
  const uint32_t pc = c->openProcess("pc");
  ASSERT_NE(0u, pc);
  // The whole backlog must fit while the server is stopped.
  int room = 16 << 20;
  ASSERT_EQ(0, setsockopt(a->fd(), SOL_SOCKET, SO_SNDBUFFORCE, &room, sizeof room));

  // The server finds both connections readable in its first pass after the
  // stop, the backlog's first.
  ASSERT_EQ(0, kill(server.pid(), SIGSTOP));
  a->holdWrites();
  for (uint32_t i = 0; i < kBacklog; ++i) a->sendCopied(CS_SEND_NOWAIT, pa, pb, kFlood, {});
  const bool written = a->releaseWrites({SIZE_MAX}, 0);
  const bool sent = c->sendCopied(CS_SEND_NOWAIT, pc, pb, kOther, {});
  ASSERT_EQ(0, kill(server.pid(), SIGCONT));
  ASSERT_TRUE(written && sent);

  RuvoTestSignalS got;
  const uint32_t position = ruvoTest__receivePast(*b, pb, kFlood, kBacklog, got);
  ASSERT_NE(0u, position);
  EXPECT_EQ(kOther, got.sigNo);
  EXPECT_EQ(pc, got.from);
  // A whole backlog read before the other connection would put it last.
  EXPECT_LT(position, kBacklog / 2);
}

}  // namespace
