// The link handler against a fake peer server on loopback: the handshake,
// publications, hunts and signals across the link in their wire form, the
// withdrawal of names, and messages from the peer that must be dropped.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/ruvoLinkSupport.h"
#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvolinkpeer_test {

constexpr uint32_t kHuntSig = 251;
constexpr uint32_t kAttachSig = 252;
constexpr uint32_t kNoPing = 100000;  // supervision interval: the fake peer is never pinged

RuvoLinkMsgS udata(const std::vector<uint8_t>& payload, uint32_t source = 0, uint32_t destination = 0) {
  RuvoLinkMsgS msg;
  msg.type = 'U';
  msg.source = source;
  msg.destination = destination;
  msg.payload = payload;
  return msg;
}

RuvoLinkMsgS control(uint8_t type) {
  RuvoLinkMsgS msg;
  msg.type = type;
  return msg;
}

// A signal's bytes as the link carries them: the number big-endian, then the rest.
std::vector<uint8_t> wireSignal(uint32_t sigNo, const std::string& rest) {
  std::vector<uint8_t> bytes(4 + rest.size());
  const uint8_t number[4] = {uint8_t(sigNo >> 24), uint8_t(sigNo >> 16), uint8_t(sigNo >> 8), uint8_t(sigNo)};
  std::memcpy(bytes.data(), number, 4);
  std::memcpy(bytes.data() + 4, rest.data(), rest.size());
  return bytes;
}

// The link message trace, the link handler's details and its errors go to the system-log copy.
RuvoServerOptionsS traced(uint16_t linkPort) {
  RuvoServerOptionsS options;
  options.linkPort = linkPort;
  options.printChannels = "print 0xA1 syslog\nprint 0xFE syslog\nprint 0xAF syslog\n";
  return options;
}

// A label of the message trace as it stands in a trace line.
std::string traceLabel(std::string label) {
  label.resize(32, ' ');
  return label;
}

// The dumps of the publish table with the marker, each as its lines after the
// label column, from the head line to the closing line.
std::vector<std::vector<std::string>> tableDumps(const std::string& log, uint32_t marker) {
  const std::string label = traceLabel("printIndexs") + " ";
  char head[16];
  std::snprintf(head, sizeof head, "- %4u ", marker);
  std::vector<std::vector<std::string>> dumps;
  std::vector<std::string>* dump = nullptr;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(label);
    if (at == std::string::npos) continue;
    std::string text = line.substr(at + label.size());
    if (text.rfind(head, 0) == 0) dump = &dumps.emplace_back();
    if (!dump) continue;
    dump->push_back(text);
    if (text.rfind("=====", 0) == 0) dump = nullptr;
  }
  return dumps;
}

std::string spidText(uint32_t spid) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", spid);
  return text;
}

class RuvoLinkPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    cfg = ruvoTest__module(server, "cfg");
    app = ruvoTest__module(server, "app");
    ASSERT_TRUE(cfg && app);
    cfgSpid = cfg->openProcess("linkcfg");
    alpha = app->openProcess("alpha");
    ASSERT_TRUE(cfgSpid && alpha);
    // The configured peer port has no listener: only the fake peer's own connect brings the link up.
    RuvoTestLinkResultS created = ruvoTest__createLink(*cfg, cfgSpid, "toX", ruvoTest__freePort(), "nodeX", kNoPing);
    ASSERT_EQ(0, created.connection);
    ASSERT_EQ("tcpcm/toX", created.connectionName);
    ASSERT_EQ(0, created.link);
  }

  // Connects the fake peer and runs CONN and INIT both ways.
  std::unique_ptr<RuvoLinkPeerC> connectPeer() {
    auto peer = std::make_unique<RuvoLinkPeerC>(linkPort);
    EXPECT_TRUE(peer->ok());
    EXPECT_TRUE(peer->send(control('C')));
    RuvoLinkMsgS msg;
    EXPECT_TRUE(peer->receive(msg));
    EXPECT_EQ('C', msg.type);
    EXPECT_EQ(3, msg.version);
    EXPECT_TRUE(msg.payload.empty());
    EXPECT_TRUE(peer->awaitRlnh(5, msg));
    EXPECT_EQ(8u, msg.payload.size());
    EXPECT_EQ(2u, msg.rlnhWord(4));
    EXPECT_TRUE(peer->send(udata(ruvoTest__rlnh(5, 2))));
    EXPECT_TRUE(peer->awaitRlnh(6, msg));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 6, 0, 0, 0, 0, 0}), std::vector<uint8_t>(msg.payload.begin(), msg.payload.begin() + 9));
    EXPECT_EQ(12u, msg.payload.size());
    EXPECT_TRUE(peer->send(udata(ruvoTest__rlnh(6, 0, ""))));
    return peer;
  }

  // A hunt of the name by the process; the spid that answers it, 0 when none within waitMs.
  uint32_t hunt(uint32_t spid, const char* name, int waitMs = testwait__patienceMs) {
    EXPECT_TRUE(app->hunt(CS_HUNT_NOWAIT, spid, name, ruvoRaw__refSig(kHuntSig)));
    RuvoTestSignalS got;
    if (!ruvoTest__receive(*app, spid, got, -1, {kHuntSig}, 0, waitMs)) return 0;
    return got.from;
  }

  // Alpha hunts "remote" through the link and the peer publishes it at
  // address 5; the proxy that answers the hunt, 0 when none does.
  uint32_t remoteProxy(RuvoLinkPeerC& peer) {
    EXPECT_TRUE(app->hunt(CS_HUNT_NOWAIT, alpha, "nodeX/remote", ruvoRaw__refSig(kHuntSig)));
    RuvoLinkMsgS msg;
    if (!peer.awaitRlnh(1, msg) || !peer.send(udata(ruvoTest__rlnh(2, 5, "remote")))) return 0;
    RuvoTestSignalS got;
    if (!ruvoTest__receive(*app, alpha, got, -1, {kHuntSig})) return 0;
    return got.from;
  }

  uint32_t spidType(uint32_t asked) {
    EXPECT_TRUE(app->getSpidType(alpha, asked));
    ruvoScAnswerRec rec{};
    EXPECT_TRUE(ruvoTest__await(*app, SC_GETSPIDTYPE, rec));
    return rec.result;
  }

  uint16_t linkPort = ruvoTest__freePort();
  RuvoServerProcessC server{traced(linkPort)};
  std::unique_ptr<RuvoRawClientC> cfg, app;
  uint32_t cfgSpid = 0, alpha = 0;
};

TEST_F(RuvoLinkPeerTest, HuntsSignalsAndWithdrawalsCrossTheLinkInTheirWireForm) {
  auto peer = connectPeer();
  uint32_t linkProcess = hunt(alpha, "nodeX/");
  ASSERT_NE(0u, linkProcess) << "the link process is open while the link is up";

  // A hunt through the link publishes the hunter (first address 11) and asks for the name.
  ASSERT_TRUE(app->hunt(CS_HUNT_NOWAIT, alpha, "nodeX/remote", ruvoRaw__refSig(kHuntSig)));
  RuvoLinkMsgS msg;
  ASSERT_TRUE(peer->awaitRlnh(2, msg));
  EXPECT_EQ(11u, msg.rlnhWord(4));
  EXPECT_EQ("alpha", msg.rlnhName());
  EXPECT_EQ(16u, msg.payload.size());
  ASSERT_TRUE(peer->awaitRlnh(1, msg));
  EXPECT_EQ(11u, msg.rlnhWord(4));
  EXPECT_EQ("remote", msg.rlnhName());

  // The peer publishes the name: the hunt is answered by the new proxy.
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(2, 5, "remote"))));
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*app, alpha, got, -1, {kHuntSig}));
  uint32_t proxy = got.from;
  EXPECT_EQ(1u, spidType(proxy));
  std::string log = server.syslogText();
  EXPECT_NE(std::string::npos, log.find(traceLabel("  RLNH_PUBLISH") + " o sd=  ")) << log;
  EXPECT_NE(std::string::npos, log.find("lAddr=0x000B name=>alpha<")) << log;
  EXPECT_NE(std::string::npos, log.find(traceLabel("  RLNH_PUBLISH") + " i sd=  ")) << log;
  EXPECT_NE(std::string::npos, log.find("lAddr=0x0005 name=>remote<")) << log;

  // Signals both ways: the number big-endian on the wire, in host order at the process.
  std::vector<uint8_t> hello = {'h', 'e', 'l', 'l', 'o'};
  ASSERT_TRUE(app->sendCopied(CS_SEND_NOWAIT, alpha, proxy, 0x1234, hello));
  ASSERT_TRUE(peer->awaitData(msg));
  EXPECT_EQ(11u, msg.source);
  EXPECT_EQ(5u, msg.destination);
  EXPECT_EQ(wireSignal(0x1234, "hello"), msg.payload);
  ASSERT_TRUE(peer->send(udata(wireSignal(0x4321, "back"), 5, 11)));
  ASSERT_TRUE(ruvoTest__receive(*app, alpha, got));
  EXPECT_EQ(0x4321u, got.sigNo);
  EXPECT_EQ(proxy, got.from);
  uint32_t hostNumber = 0x4321;
  std::vector<uint8_t> expected = {0, 0, 0, 0, 'b', 'a', 'c', 'k'};
  std::memcpy(expected.data(), &hostNumber, 4);
  EXPECT_EQ(expected, got.bytes);

  // A second sender gets the next address; its close withdraws it from the peer.
  uint32_t beta = app->openProcess("beta");
  ASSERT_TRUE(app->sendCopied(CS_SEND_NOWAIT, beta, proxy, 0x77, {}));
  ASSERT_TRUE(peer->awaitRlnh(2, msg));
  EXPECT_EQ(12u, msg.rlnhWord(4));
  EXPECT_EQ("beta", msg.rlnhName());
  ASSERT_TRUE(app->close(beta));
  ASSERT_TRUE(peer->awaitRlnh(3, msg));
  EXPECT_EQ(12u, msg.rlnhWord(4));

  // The peer withdraws its name: acknowledged, the proxy closes and fires the attach.
  ASSERT_TRUE(app->attach(alpha, proxy, ruvoRaw__refSig(kAttachSig)));
  ruvoScAnswerRec attached{};
  ASSERT_TRUE(ruvoTest__await(*app, SC_ATTACH, attached));
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(3, 5))));
  ASSERT_TRUE(peer->awaitRlnh(4, msg));
  EXPECT_EQ(5u, msg.rlnhWord(4));
  ASSERT_TRUE(ruvoTest__receive(*app, alpha, got, -1, {kAttachSig}));
  EXPECT_EQ(proxy, got.from);
  EXPECT_EQ(5u, spidType(proxy));

  // The end of the connection closes the link process.
  ASSERT_TRUE(app->attach(alpha, linkProcess, ruvoRaw__refSig(kAttachSig)));
  ASSERT_TRUE(ruvoTest__await(*app, SC_ATTACH, attached));
  peer.reset();
  ASSERT_TRUE(ruvoTest__receive(*app, alpha, got, -1, {kAttachSig}));
  EXPECT_EQ(linkProcess, got.from);
  EXPECT_TRUE(server.alive());
}

TEST_F(RuvoLinkPeerTest, ASignalOfThePeerToTheServersOwnProcessIsARequestOfTheStatusService) {
  auto peer = connectPeer();
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(2, 7, "asker"))));
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(1, 7, "#RUVO#"))));
  RuvoLinkMsgS msg;
  ASSERT_TRUE(peer->awaitRlnh(2, msg));
  ASSERT_EQ("#RUVO#", msg.rlnhName());
  const uint32_t own = msg.rlnhWord(4);

  // A memory overview: every connected program is asked for its memory check.
  std::string request(44, '\0');
  const uint32_t overview = 2;
  std::memcpy(&request[0], &overview, sizeof overview);
  ASSERT_TRUE(peer->send(udata(wireSignal(ruvoProtocol__sigStatusRequest, request), 7, own)));
  RuvoRawMessageS job;
  EXPECT_EQ(RuvoRawResultE::ok, app->waitFor(SC_DO_JOB, job, testwait__patienceMs));
  EXPECT_TRUE(server.alive());
}

TEST_F(RuvoLinkPeerTest, AProxyWhoseAddressThePeerGaveToAnotherNameStillGoesWithTheLink) {
  auto peer = connectPeer();
  const uint32_t first = remoteProxy(*peer);
  ASSERT_NE(0u, first);
  // Address 5 again, for another name: a second proxy, and the table names only it.
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(2, 5, "other"))));
  const uint32_t second = hunt(alpha, "nodeX/other");
  ASSERT_NE(0u, second);
  ASSERT_NE(first, second);

  ASSERT_TRUE(app->attach(alpha, first, ruvoRaw__refSig(kAttachSig)));
  ruvoScAnswerRec attached{};
  ASSERT_TRUE(ruvoTest__await(*app, SC_ATTACH, attached));
  peer.reset();
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*app, alpha, got, -1, {kAttachSig}));
  EXPECT_EQ(first, got.from);
  EXPECT_EQ(5u, spidType(first));
  EXPECT_EQ(5u, spidType(second));
}

TEST_F(RuvoLinkPeerTest, ASignalOfAModuleOvertakesALongBacklogOfThePeer) {
  constexpr uint32_t kBacklog = 2000;
  constexpr uint32_t kFlood = 0x5000;
  constexpr uint32_t kOther = 0x6000;
  auto peer = connectPeer();
  ASSERT_NE(0u, hunt(alpha, "nodeX/"));
  ASSERT_NE(0u, remoteProxy(*peer));
  // Connected after the peer, so that the server reads the peer's socket first.
  auto other = ruvoTest__module(server, "other");
  ASSERT_TRUE(other);
  const uint32_t sender = other->openProcess("sender");
  ASSERT_NE(0u, sender);

  ASSERT_EQ(0, kill(server.pid(), SIGSTOP));
  bool written = true;
  for (uint32_t i = 0; i < kBacklog && written; ++i) written = peer->send(udata(wireSignal(kFlood, ""), 5, 11));
  const bool sent = other->sendCopied(CS_SEND_NOWAIT, sender, alpha, kOther, {});
  ASSERT_EQ(0, kill(server.pid(), SIGCONT));
  ASSERT_TRUE(written && sent);

  RuvoTestSignalS got;
  const uint32_t position = ruvoTest__receivePast(*app, alpha, kFlood, kBacklog, got);
  ASSERT_NE(0u, position);
  EXPECT_EQ(kOther, got.sigNo);
  EXPECT_EQ(sender, got.from);
  // The whole backlog read before the module would put its signal last.
  EXPECT_LT(position, kBacklog / 2);
}

TEST_F(RuvoLinkPeerTest, ThePublishTableIsDumpedAroundEveryPublicationAndWithdrawal) {
  auto peer = connectPeer();
  const uint32_t proxy = remoteProxy(*peer);
  ASSERT_NE(0u, proxy);
  RuvoLinkMsgS msg;
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(3, 5))));
  ASSERT_TRUE(peer->awaitRlnh(4, msg));
  ASSERT_TRUE(app->close(alpha));
  ASSERT_TRUE(peer->awaitRlnh(3, msg));

  const std::string legend = "pOId=publishOutIndex pIId=publishInIndex pOSID=publishOutSpidIndex pIS=publishInSpid";
  const std::string rule(56, '=');
  const std::string published = "xId=0x000B spid=" + spidText(alpha) + " alpha";
  struct Case {
    uint32_t marker;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Before alpha takes address 11, and after.
      {900, {legend, "publishIn", "publishOut", rule}},
      {20110, {legend, "publishIn", "publishOut", published, rule}},
      // The peer's publication has its proxy; its withdrawal has not.
      {10193, {legend, "publishIn", "xId=0x0005 pIS =" + spidText(proxy) + " nodeX/remote", "publishOut", published, rule}},
      {10207, {legend, "publishIn", "publishOut", published, rule}},
      // alpha closed: withdrawn from the peer, its entry kept.
      {20149, {legend, "publishIn", "publishOut", published, rule}},
  };
  std::string log;
  for (int i = 0; i < 100 && tableDumps(log, 20149).empty(); ++i) {
    usleep(20000);
    log = server.syslogText();
  }
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> dumps = tableDumps(log, c.marker);
    ASSERT_EQ(1u, dumps.size()) << c.marker << "\n" << log;
    std::vector<std::string> lines = dumps[0];
    lines.erase(lines.begin());
    EXPECT_EQ(c.lines, lines) << c.marker;
  }
}

TEST_F(RuvoLinkPeerTest, MessagesThatMustBeDroppedLeaveTheLinkUpAndAnUnreadableFrameEndsIt) {
  auto peer = connectPeer();
  ASSERT_TRUE(peer->send(udata(ruvoTest__rlnh(2, 5, "remote"))));
  uint32_t proxy = hunt(alpha, "nodeX/remote");
  ASSERT_NE(0u, proxy);
  ASSERT_TRUE(app->sendCopied(CS_SEND_NOWAIT, alpha, proxy, 0x1, {}));
  RuvoLinkMsgS msg;
  ASSERT_TRUE(peer->awaitData(msg));
  ASSERT_EQ(11u, msg.source);

  RuvoLinkMsgS wrongVersion = udata(ruvoTest__rlnh(2, 6, "v2"));
  wrongVersion.version = 2;
  std::vector<uint8_t> noNul = {0, 0, 0, 2, 0, 0, 0, 7, 'a', 'b', 'c', 'd'};
  RuvoLinkMsgS unknownType = control('Z');
  unknownType.payload = {1, 2, 3, 4};
  std::vector<uint8_t> badPing = {'P', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<RuvoLinkMsgS> dropped = {
      wrongVersion,
      udata({}),                                     // no RLNH type at all
      udata(ruvoTest__rlnh(2, 8, "x"), 5, 0),        // only one address set
      udata(ruvoTest__rlnh(2, 0x7FFFFFFF, "far")),   // an address no table can hold
      udata(noNul),                                  // a name without its NUL
      udata(ruvoTest__rlnh(1, 77, "alpha")),         // a query from an address never published
      udata(ruvoTest__rlnh(9, 1)),                   // an unknown RLNH type
      udata(wireSignal(0x2, "x"), 5, 99),            // a destination never given out
      udata(wireSignal(0x2, "x"), 6, 11),            // a source never published
      udata({1, 2, 3}, 5, 11),                       // a signal of 3 bytes
      control('Z'),                                  // an unknown type, read and passed over
      unknownType,                                   // the same with a payload reaches the link handler
  };
  for (const RuvoLinkMsgS& m : dropped) ASSERT_TRUE(peer->send(m));
  badPing[5] = 1;  // a source address: no PING
  ASSERT_TRUE(peer->sendRaw(badPing));

  // Still up: a PING is answered and a signal gets through.
  ASSERT_TRUE(peer->send(control('P')));
  ASSERT_TRUE(peer->receive(msg));
  EXPECT_EQ('Q', msg.type) << "only the exact PING is answered";
  EXPECT_EQ(0u, msg.source);
  EXPECT_TRUE(msg.payload.empty());
  ASSERT_TRUE(peer->send(udata(wireSignal(0x3, "ok"), 5, 11)));
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*app, alpha, got));
  EXPECT_EQ(0x3u, got.sigNo);
  EXPECT_EQ(proxy, got.from);
  EXPECT_EQ(1u, spidType(proxy));
  std::string log = server.syslogText();
  EXPECT_NE(std::string::npos, log.find("may not be happen in module ruvOlhd line=")) << log;
  EXPECT_NE(std::string::npos, log.find("recv_TCP_UDATA() (unknown type) type=0x09")) << log;
  EXPECT_NE(std::string::npos, log.find("ruvolhd_tcp__CM_msgReady() (unknown type) type=0x5A")) << log;

  // A payload longer than the server reads ends the connection instead of stalling it.
  std::vector<uint8_t> tooLong = {'U', 3, 0, 0, 0, 0, 0, 5, 0, 0, 0, 11, 0, 0, 0xFD, 0xE9};
  ASSERT_TRUE(peer->sendRaw(tooLong));
  EXPECT_TRUE(peer->closedWithin(testwait__patienceMs));
  EXPECT_TRUE(server.alive());
  uint32_t type = 0;
  for (int i = 0; i < 100 && (type = spidType(proxy)) != 5; ++i) usleep(20000);
  EXPECT_EQ(5u, type) << "the proxies of a dead link are closed";
}

TEST_F(RuvoLinkPeerTest, OneSocketCarriesTheLinkAndAnAcceptedSocketWaitsForItsConn) {
  // A first message other than CONN leaves an accepted socket open and waiting.
  RuvoLinkPeerC early(linkPort);
  ASSERT_TRUE(early.ok());
  ASSERT_TRUE(early.send(udata(ruvoTest__rlnh(5, 2))));
  EXPECT_FALSE(early.closedWithin(500));
  ASSERT_TRUE(early.send(control('C')));
  RuvoLinkMsgS msg;
  ASSERT_TRUE(early.receive(msg));
  EXPECT_EQ('C', msg.type);
  ASSERT_TRUE(early.awaitRlnh(5, msg));

  // A second socket of the same peer is turned away at its first message.
  RuvoLinkPeerC second(linkPort);
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(second.send(control('C')));
  EXPECT_TRUE(second.closedWithin(testwait__patienceMs));
  ASSERT_TRUE(early.send(control('P')));
  ASSERT_TRUE(early.receive(msg));
  EXPECT_EQ('Q', msg.type) << "the first socket still carries the link";
}

TEST_F(RuvoLinkPeerTest, TheDataOfAConnIsTracedAsTextAndUnlessItIsTextInHexadecimal) {
  auto peer = connectPeer();
  struct Case {
    std::string payload, shown;
  };
  const Case cases[] = {
      {"nodeY", "nodeY"},
      {std::string("nodeZ\0", 6), "nodeZ?"},
      {std::string("a\x01\xFFz", 4), "a??zx61 x01 xFF x7A "},
      {std::string("two\0\0", 5), "two??x74 x77 x6F x00 x00 "},
  };
  for (const Case& c : cases) {
    // A further socket's CONN is traced, then the socket is turned away.
    RuvoLinkPeerC other(linkPort);
    ASSERT_TRUE(other.ok());
    RuvoLinkMsgS conn = control('C');
    conn.payload.assign(c.payload.begin(), c.payload.end());
    ASSERT_TRUE(other.send(conn));
    EXPECT_TRUE(other.closedWithin(testwait__patienceMs));
    const std::string wanted = traceLabel("  CONN data") + " I sd=";
    std::string shown;
    for (int i = 0; i < 100 && shown.empty(); ++i) {
      const std::string log = server.syslogText();
      for (size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) {
        const size_t text = at + wanted.size() + 5;  // "%4u "
        const std::string line = log.substr(text, log.find('\n', text) - text);
        if (line.rfind(c.shown.substr(0, 4), 0) == 0) shown = line;
      }
      if (shown.empty()) usleep(20000);
    }
    EXPECT_EQ(c.shown, shown);
  }
  EXPECT_EQ(std::string::npos, server.syslogText().find(traceLabel("  CONN data") + " O sd="))
      << "a CONN without data has no data line";
}

TEST_F(RuvoLinkPeerTest, TheLinkGoesWithTheProcessThatCreatedIt) {
  auto peer = connectPeer();
  ASSERT_NE(0u, hunt(alpha, "nodeX/"));
  ASSERT_TRUE(cfg->close(cfgSpid));
  EXPECT_TRUE(peer->closedWithin(testwait__patienceMs));
  EXPECT_EQ(0u, hunt(alpha, "nodeX/", 300));
  std::vector<std::string> names;
  uint32_t other = cfg->openProcess("other");
  ASSERT_TRUE(ruvoTest__linkNames(*cfg, other, names));
  EXPECT_TRUE(names.empty());
}

TEST_F(RuvoLinkPeerTest, LinkRequestsListRemoveAndRefuse) {
  std::vector<std::string> names;
  ASSERT_TRUE(ruvoTest__linkNames(*cfg, cfgSpid, names));
  EXPECT_EQ(std::vector<std::string>{"nodeX"}, names);

  // A link over a connection that does not exist.
  std::string none = std::string("tcpcm/none") + '\0';
  const char* link[3] = {"nodeY", "", ""};
  ASSERT_TRUE(cfg->sendMessage(ruvoProtocol__csCreateLink(cfgSpid, link, none.c_str())));
  ruvoScAnswerRec answer{};
  ASSERT_TRUE(ruvoTest__await(*cfg, SC_CREATELINK, answer));
  EXPECT_EQ(1775u, answer.result);

  // A request from a process of another connection.
  ASSERT_TRUE(app->sendMessage(ruvoProtocol__csRemoveLink(cfgSpid, "nodeX")));
  ASSERT_TRUE(ruvoTest__await(*app, SC_REMOVELINKANDCONNECTIONS, answer));
  EXPECT_EQ(2039u, answer.result);

  auto peer = connectPeer();
  ASSERT_TRUE(cfg->sendMessage(ruvoProtocol__csRemoveLink(cfgSpid, "unknown")));
  ASSERT_TRUE(ruvoTest__await(*cfg, SC_REMOVELINKANDCONNECTIONS, answer));
  EXPECT_EQ(0u, answer.result);
  ASSERT_TRUE(cfg->sendMessage(ruvoProtocol__csRemoveLink(cfgSpid, "nodeX")));
  ASSERT_TRUE(ruvoTest__await(*cfg, SC_REMOVELINKANDCONNECTIONS, answer));
  EXPECT_EQ(0u, answer.result);
  EXPECT_TRUE(peer->closedWithin(testwait__patienceMs)) << "a removed link leaves its peer";
  ASSERT_TRUE(ruvoTest__linkNames(*cfg, cfgSpid, names));
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(0u, hunt(alpha, "nodeX/", 300)) << "the link process is gone";

  ASSERT_TRUE(cfg->sendMessage(ruvoProtocol__csRemoveLink(cfgSpid, "nodeX")));
  ASSERT_TRUE(ruvoTest__await(*cfg, SC_REMOVELINKANDCONNECTIONS, answer));
  EXPECT_EQ(1822u, answer.result) << "no connection is left at all";
}

}  // namespace
