// Supervision of a link: a peer that stops answering PINGs is given up
// after 10 seconds without a PONG, as the server's timers give it.

#include <gtest/gtest.h>

#include <future>

#include "support/ruvoLinkSupport.h"
#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"
#include "testtime.h"
#include "testwait.h"

namespace ruvolinksupervision_slow_test {

const double givenUpMs = 10000;
const double checkMs = 2000;

TEST(RuvoLinkSupervisionSlowTest, APeerThatAnswersNoPingIsGivenUpAndItsLinkProcessCloses) {
  const uint16_t linkPort = ruvoTest__freePort();
  RuvoServerOptionsS options;
  options.linkPort = linkPort;
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  auto cfg = ruvoTest__module(server, "cfg");
  ASSERT_TRUE(cfg);
  uint32_t cfgSpid = cfg->openProcess("linkcfg");
  uint32_t watcher = cfg->openProcess("watcher");
  // Interval 0: a PING at every check while no PONG is awaited.
  RuvoTestLinkResultS created = ruvoTest__createLink(*cfg, cfgSpid, "toX", ruvoTest__freePort(), "nodeX", 0);
  ASSERT_EQ(0, created.link);

  RuvoLinkPeerC peer(linkPort);
  ASSERT_TRUE(peer.ok());
  RuvoLinkMsgS conn;
  conn.type = 'C';
  ASSERT_TRUE(peer.send(conn));

  // The watcher attaches to the link process once the link is up.
  ASSERT_TRUE(cfg->hunt(CS_HUNT_NOWAIT, watcher, "nodeX/", ruvoRaw__refSig(251)));
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*cfg, watcher, got, -1, {251}));
  uint32_t linkProcess = got.from;
  ASSERT_TRUE(cfg->attach(watcher, linkProcess, ruvoRaw__refSig(252)));

  // Answered PINGs keep the link up.
  int pings = 0;
  RuvoLinkMsgS msg;
  while (pings < 3 && peer.receive(msg, testwait__patienceMs)) {
    if (msg.type != 'P') continue;
    EXPECT_TRUE(msg.payload.empty());
    ++pings;
    RuvoLinkMsgS pong;
    pong.type = 'Q';
    ASSERT_TRUE(peer.send(pong));
  }
  ASSERT_EQ(3, pings);

  // Silence: the next PING goes unanswered, and the server's check 10
  // seconds after it gives the link up.
  double pingedMs = 0;
  while (pingedMs == 0 && peer.receive(msg, testwait__patienceMs)) {
    if (msg.type == 'P') pingedMs = testtime__nowMs();
  }
  ASSERT_NE(0, pingedMs) << "no PING came";
  // Taken while the server waits out its checks, one every 2 seconds, each
  // set when the one before has run: each may end as late as a wait of the
  // test does.
  auto late = std::async(std::launch::async, [] { return testtime__wakeLateness(10, givenUpMs); });
  EXPECT_TRUE(peer.closedWithin(int(givenUpMs) + testwait__patienceMs));
  const double closedMs = testtime__nowMs();
  const TestLatenessS wake = late.get();
  // The test may have seen the PING late.
  EXPECT_EQ("", testtime__once(closedMs - pingedMs, givenUpMs, wake.loopMs(int(givenUpMs / checkMs)), wake.mostMs));
  ASSERT_TRUE(ruvoTest__receive(*cfg, watcher, got, -1, {252}));
  EXPECT_EQ(linkProcess, got.from);
  EXPECT_TRUE(server.alive());
}

}  // namespace
