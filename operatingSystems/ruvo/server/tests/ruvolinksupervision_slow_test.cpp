// Supervision of a link: a peer that stops answering PINGs is given up
// after 10 seconds without a PONG, as the server's timers give it.

#include <gtest/gtest.h>

#include <chrono>

#include "support/ruvoLinkSupport.h"
#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvolinksupervision_slow_test {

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
  auto start = std::chrono::steady_clock::now();
  int pings = 0;
  RuvoLinkMsgS msg;
  while (pings < 3 && peer.receive(msg, 5000)) {
    if (msg.type != 'P') continue;
    EXPECT_TRUE(msg.payload.empty());
    ++pings;
    RuvoLinkMsgS pong;
    pong.type = 'Q';
    ASSERT_TRUE(peer.send(pong));
  }
  ASSERT_EQ(3, pings);

  // Silence: the next PING goes unanswered and the server closes the socket.
  auto silent = std::chrono::steady_clock::now();
  EXPECT_TRUE(peer.closedWithin(20000));
  auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - silent).count();
  EXPECT_GE(waited, 9) << "not before 10 seconds without a PONG";
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ASSERT_TRUE(ruvoTest__receive(*cfg, watcher, got, -1, {252}));
  EXPECT_EQ(linkProcess, got.from);
  EXPECT_TRUE(server.alive());
}

}  // namespace
