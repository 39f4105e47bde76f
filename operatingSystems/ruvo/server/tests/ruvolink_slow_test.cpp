// Two real servers linked on loopback, each configured by the test as the
// program that configures links would. They draw their connect delays from
// the test setting's short range (the built-in range has its own test).

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "support/ruvoLinkSupport.h"
#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvolink_slow_test {

constexpr uint32_t kHuntSig = 251;
constexpr uint32_t kAttachSig = 252;
constexpr uint32_t kSupervisionMs = 3000;
constexpr uint32_t kLinkDelayMs = 300;
constexpr int kLinkUpMs = 90000;  // room for every reconnect on a loaded machine

// One node: its server, the module that configures its link and the module of its program.
struct Node {
  explicit Node(uint16_t port) : linkPort(port), server(listening(port)) {}

  static RuvoServerOptionsS listening(uint16_t port) {
    RuvoServerOptionsS options;
    options.linkPort = port;
    options.linkDelayMs = kLinkDelayMs;
    return options;
  }

  bool startAndLink(uint16_t peerPort, const std::string& linkName) {
    if (!server.start()) return false;
    cfg = ruvoTest__module(server, "cfg");
    app = ruvoTest__module(server, "app");
    if (!cfg || !app) return false;
    cfgSpid = cfg->openProcess("linkcfg");
    RuvoTestLinkResultS created = ruvoTest__createLink(*cfg, cfgSpid, "to" + linkName, peerPort, linkName, kSupervisionMs);
    return created.connection == 0 && created.link == 0;
  }

  // A hunt of the name by the process; the spid that answers it, 0 when none within waitMs.
  uint32_t hunt(uint32_t spid, const char* name, int waitMs) {
    EXPECT_TRUE(app->hunt(CS_HUNT_NOWAIT, spid, name, ruvoRaw__refSig(kHuntSig)));
    RuvoTestSignalS got;
    return ruvoTest__receive(*app, spid, got, -1, {kHuntSig}, 0, waitMs) ? got.from : 0;
  }

  void attach(uint32_t spid, uint32_t target) {
    ASSERT_TRUE(app->attach(spid, target, ruvoRaw__refSig(kAttachSig)));
    ruvoScAnswerRec attached{};
    ASSERT_TRUE(ruvoTest__await(*app, SC_ATTACH, attached));
  }

  std::string nameOf(uint32_t spid, uint32_t asked) {
    EXPECT_TRUE(app->getName(spid, asked));
    RuvoRawMessageS answer;
    ruvoScGetNameRec rec{};
    const char* name = nullptr;
    if (app->waitFor(SC_GET_NAME, answer, testwait__patienceMs) != RuvoRawResultE::ok ||
        !ruvoProtocol__readScGetName(answer.bytes.data(), answer.bytes.size(), rec, name) || !name) {
      return "";
    }
    return name;
  }

  uint16_t linkPort;
  RuvoServerProcessC server;
  std::unique_ptr<RuvoRawClientC> cfg, app;
  uint32_t cfgSpid = 0;
};

// A signal from one process to another across the link: the sender the receiver sees.
uint32_t exchange(Node& from, uint32_t sender, uint32_t to, Node& at, uint32_t receiver, uint32_t sigNo) {
  std::vector<uint8_t> payload = {'x', uint8_t(sigNo)};
  EXPECT_TRUE(from.app->sendCopied(CS_SEND_NOWAIT, sender, to, sigNo, payload));
  RuvoTestSignalS got;
  if (!ruvoTest__receive(*at.app, receiver, got, -1, {sigNo})) return 0;
  EXPECT_EQ(6u, got.bytes.size());
  EXPECT_EQ(sigNo, got.rec.sig.sigNo);
  return got.from;
}

TEST(RuvoLinkSlowTest, TwoServersHuntSignalWithdrawSuperviseAndRelink) {
  Node a(ruvoTest__freePort());
  Node b(ruvoTest__freePort());
  ASSERT_TRUE(a.startAndLink(b.linkPort, "nodeB"));
  ASSERT_TRUE(b.startAndLink(a.linkPort, "nodeA"));
  uint32_t alpha = a.app->openProcess("alpha");
  uint32_t beta = b.app->openProcess("beta");

  // A hunt across the link waits until the link is up, then both sides exchange signals.
  uint32_t betaOnA = a.hunt(alpha, "nodeB/beta", kLinkUpMs);
  ASSERT_NE(0u, betaOnA) << "the link came up";
  EXPECT_EQ("nodeB/beta", a.nameOf(alpha, betaOnA));
  uint32_t alphaOnB = exchange(a, alpha, betaOnA, b, beta, 0x1111);
  ASSERT_NE(0u, alphaOnB);
  EXPECT_EQ("nodeA/alpha", b.nameOf(beta, alphaOnB));
  EXPECT_EQ(betaOnA, exchange(b, beta, alphaOnB, a, alpha, 0x2222));

  std::vector<std::string> links;
  ASSERT_TRUE(ruvoTest__linkNames(*a.cfg, a.cfgSpid, links));
  EXPECT_EQ(std::vector<std::string>{"nodeB"}, links);

  // Closing beta withdraws its name on A and fires the attach on its proxy.
  a.attach(alpha, betaOnA);
  ASSERT_TRUE(b.app->close(beta));
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*a.app, alpha, got, -1, {kAttachSig}));
  EXPECT_EQ(betaOnA, got.from);
  EXPECT_EQ("", a.nameOf(alpha, betaOnA));

  // Killing B ends the link on A: its link process closes.
  uint32_t linkOnA = a.hunt(alpha, "nodeB/", testwait__patienceMs);
  ASSERT_NE(0u, linkOnA);
  a.attach(alpha, linkOnA);
  b.server.stop(SIGKILL);
  ASSERT_TRUE(ruvoTest__receive(*a.app, alpha, got, -1, {kAttachSig}));
  EXPECT_EQ(linkOnA, got.from);

  // B restarts and is configured again: the link comes back and the hunt works again.
  ASSERT_TRUE(b.startAndLink(a.linkPort, "nodeA"));
  uint32_t betaAgain = b.app->openProcess("beta");
  uint32_t proxyAgain = a.hunt(alpha, "nodeB/beta", kLinkUpMs);
  ASSERT_NE(0u, proxyAgain) << "the link came back";
  EXPECT_NE(0u, exchange(a, alpha, proxyAgain, b, betaAgain, 0x3333));
  EXPECT_TRUE(a.server.alive());
}

}  // namespace
