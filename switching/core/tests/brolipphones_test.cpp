// IP phones and IP trunks in the switching test program with fake
// endpoints: the route manager "mrNwkManProc" (the exchange simulator's,
// with its route table) tells where a phone's media end, and the switch
// manager ties the phone's endpoint to that RTP endpoint when a request
// offers the route. Also the IP details of switch objects, 0x6C05 and
// 0x6C2A, with requests that do not hold their layout.

#include "support/brolCalls.h"

#include "routemanagerpeer.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace brolipphones_test {

using namespace brolCalls;

const uint32_t createTwoWaySig = 0x6C09, deleteSig = 0x6C0F, configureIpSig = 0x6C05, peerDetailsSig = 0x6C2A,
               raloConnectTwoWaySig = 0xE20B, proxyOnSig = 0xE215;
// The virtual IP-phone and SIP-subscriber ports (100 + their numbers), a SIP
// trunk, RTP ports, a port of a kind no RTP endpoint has, a media-proxy port.
const uint16_t phonePort = 107, sipPort = 108, trunkPort = 40, rtpPort = 50, isdnLikePort = 51, proxyPort = 52;
// An RTP port of a node that has no link to this one.
const uint16_t farRtpPort = 53;
const uint16_t farNode = 5;
const uint8_t sipTrunkType = 21, rtpType = 22, proxyType = 31;

enum RouteIdE : uint16_t {
  phoneToRtp = 1,
  phoneToPhone = 2,
  phoneToIsdn = 3,
  phoneToProxy = 4,
  sipToProxy = 5,
  nobodysRoute = 6,
  trunkToRtp = 7,
  unknownRoute = 9,
  phoneToOtherRtp = 10,
  phoneToSip = 11,
  statusOne = 12,
  statusTwo = 13,
  phoneToFarNode = 14,
};

std::vector<RouteReplyS> route(uint16_t id, const RouteSideS& source, const RouteSideS& destination,
                               uint32_t status = 0)
{
  RouteAnswerS r;
  r.routeId = id;
  r.status = status;
  r.codec = 3;
  r.frameLength = 2;
  r.fopToneDetection = true;
  r.source = source;
  r.destination = destination;
  return {{routemanager__answer(r)}};
}

// The route table: IP phones and trunks count their channels from 1.
std::map<uint16_t, std::vector<RouteReplyS>> routeTable()
{
  const RouteSideS phone = RouteSideS{phonePort, 1, 0x0A000001, 4000, 11, "phoneKey"};
  return {
      {phoneToRtp, route(phoneToRtp, phone, RouteSideS{rtpPort, 3, 0x0A000002, 5000, 22, "rtpKey"})},
      {phoneToPhone, route(phoneToPhone, RouteSideS{phonePort, 2, 0x0A000003, 4002, 0, "a"},
                           RouteSideS{sipPort, 1, 0x0A000004, 4004, 0, "b"})},
      {phoneToIsdn, route(phoneToIsdn, phone, RouteSideS{isdnLikePort, 0, 0x0A000005, 5002, 0, ""})},
      {phoneToProxy, route(phoneToProxy, phone, RouteSideS{proxyPort, 1, 0x0A000006, 6000, 0, ""})},
      {sipToProxy, route(sipToProxy, RouteSideS{sipPort, 1, 0x0A000007, 4006, 0, ""},
                         RouteSideS{proxyPort, 2, 0x0A000008, 6002, 0, ""})},
      {nobodysRoute, route(nobodysRoute, RouteSideS{phonePort, 5, 0x0A000009, 4008, 0, ""},
                           RouteSideS{rtpPort, 4, 0x0A00000A, 5004, 0, ""})},
      {trunkToRtp, route(trunkToRtp, RouteSideS{rtpPort, 5, 0x0A00000B, 5006, 33, "r"},
                         RouteSideS{trunkPort, 1, 0x0A00000C, 4010, 44, "t"})},
      {phoneToOtherRtp, route(phoneToOtherRtp, phone, RouteSideS{rtpPort, 4, 0x0A00000D, 5008, 0, ""})},
      {phoneToSip, route(phoneToSip, phone, RouteSideS{sipPort, 1, 0x0A00000E, 4012, 0, ""})},
      {statusOne, route(statusOne, phone, RouteSideS{rtpPort, 3, 0x0A000002, 5000, 0, ""}, 1)},
      {statusTwo, route(statusTwo, phone, RouteSideS{rtpPort, 3, 0x0A000002, 5000, 0, ""}, 2)},
      {phoneToFarNode, route(phoneToFarNode, phone, RouteSideS{farRtpPort, 1, 0x0A00000F, 5010, 0, ""})},
  };
}

std::vector<std::string> containing(const std::vector<std::string>& lines, const std::string& part)
{
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

class BrolIpPhones : public BrolCallsTest {
 protected:
  virtual bool satellite() const { return false; }
  bool withDspManager() const override { return false; }
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    config.satellite = satellite();
    config.ports[phonePort] = {17, 0};
    config.ports[sipPort] = {20, 0};
    config.ports[trunkPort] = {sipTrunkType, 0};
    config.ports[rtpPort] = {rtpType, 0};
    config.ports[proxyPort] = {proxyType, 0};
    config.ports[isdnLikePort] = {3, 0};
    config.ports[farRtpPort] = {rtpType, farNode};
    config.networkManager = false;
    return config;
  }
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(routes_.start());
    startBoth();
    send(swi_, allocRequest(isdnPort, 1, 3));
    barrier();
  }

  // The two-way request between the ports and what it was answered (empty
  // when it succeeded).
  ExsimBytes twoWay(uint32_t id, uint16_t portA, uint32_t channelA, uint16_t portB, uint32_t channelB,
                    uint16_t route1, uint16_t route2)
  {
    send(swi_, command({createTwoWaySig, id, portA, channelA, portB, channelB, route1, route2}));
    send(swi_, broltest__signal(statisticsSig, 8));
    receive(statisticsSig, brolTestPatienceMs);
    return receive(failureSig, 50);
  }
  void TearDown() override
  {
    routes_.stop();
    BrolCallsTest::TearDown();
  }
  // The switch monitor's records of a kind (texts 0x6E05, notes 0x6E06)
  // from index from on.
  std::vector<std::string> monitorLines(uint32_t sigNo, size_t from = 0) const
  {
    std::vector<std::string> lines;
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", sigNo);
    for (size_t i = from; i < got.size(); ++i) lines.emplace_back(reinterpret_cast<const char*>(got[i].data()) + 40);
    return lines;
  }
  // The phone and a second ISDN channel, for calls the phone joins.
  void phoneAndSecondChannel()
  {
    send(swi_, allocRequest(phonePort, 0, 17));
    send(swi_, allocRequest(isdnPort, 2, 3));
    barrier();
  }
  std::vector<uint16_t> routesAsked() const
  {
    std::vector<uint16_t> ids;
    for (const RouteBytes& query : routes_.queries())
      ids.push_back(query.size() == 16 ? broltest__net16(query, 8) : 0);
    return ids;
  }

  RouteManagerPeerC routes_{routeTable()};
};

// A phone or trunk whose side of the route has channel n + 1 is channel n;
// its endpoint gets the phone's end and an RTP endpoint made for the other.
TEST_F(BrolIpPhones, ARouteTiesThePhoneToAnRtpEndpointMadeForIt)
{
  struct CaseS {
    const char* what;
    uint16_t port;
    uint8_t type;
    uint16_t route1, route2;
    const char* phoneDetails;
    const char* rtpNew;
    const char* rtpDetails;
  } const cases[] = {
      {"IP phone, first route", phonePort, 17, phoneToRtp, 0,
       "setIpPhoneIpInfo ok=1 localIp=0 local=4000 peer=a000002:5000 value=22 codec=3 frame=2 update=0,0 t38dir=2 "
       "fop=0 tx=phoneKey rx=rtpKey",
       "new IPMediaSwitch pRef=50 ch=3",
       "configureIP ok=1 localIp=0 local=5000 peer=a000001:4000 value=11 codec=3 frame=2 update=0,0 t38dir=2 fop=1 "
       "tx=rtpKey rx=phoneKey"},
      {"SIP trunk, second route, the destination side", trunkPort, sipTrunkType, 0, trunkToRtp,
       "setIpPhoneIpInfo ok=1 localIp=0 local=4010 peer=a00000b:5006 value=33 codec=3 frame=2 update=0,0 t38dir=2 "
       "fop=0 tx=t rx=r",
       "new IPMediaSwitch pRef=50 ch=5",
       "configureIP ok=1 localIp=0 local=5006 peer=a00000c:4010 value=44 codec=3 frame=2 update=0,0 t38dir=2 fop=1 "
       "tx=r rx=t"},
  };
  uint32_t id = 0x10;
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    send(swi_, allocRequest(c.port, 0, c.type));
    barrier();
    const size_t from = aceLineCount();
    const size_t asked = routesAsked().size();
    EXPECT_TRUE(twoWay(++id, c.port, 0, isdnPort, 1, c.route1, c.route2).empty());
    const std::vector<uint16_t> routes = routesAsked();
    ASSERT_EQ(routes.size(), asked + 1);
    EXPECT_EQ(routes.back(), c.route1 + c.route2);
    const std::vector<std::string> lines = aceLinesFrom(from);
    EXPECT_EQ(containing(lines, "setIpPhoneIpInfo").size(), 1u);
    EXPECT_EQ(containing(lines, c.phoneDetails).size(), 1u);
    ASSERT_EQ(containing(lines, c.rtpNew).size(), 1u);
    EXPECT_EQ(containing(lines, std::string("setRtpAce ") + (c.rtpNew + 18)).size(), 1u);
    EXPECT_EQ(containing(lines, c.rtpDetails).size(), 1u);
    send(swi_, command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
}

TEST_F(BrolIpPhones, ASecondSetUpReconfiguresTheRtpEndpoint)
{
  send(swi_, allocRequest(phonePort, 0, 17));
  barrier();
  const size_t from = aceLineCount();
  for (uint32_t id : {0x21u, 0x22u}) {
    EXPECT_TRUE(twoWay(id, phonePort, 0, isdnPort, 1, phoneToRtp, 0).empty());
    send(swi_, command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
  const std::vector<std::string> lines = aceLinesFrom(from);
  EXPECT_EQ(containing(lines, "new IPMediaSwitch").size(), 1u);
  EXPECT_EQ(containing(lines, "setRtpAce").size(), 1u);
  const std::vector<std::string> configured = containing(lines, "configureIP ok=1 localIp=0 local=5000");
  ASSERT_EQ(configured.size(), 2u);
  EXPECT_EQ(configured[0].substr(0, configured[0].find(' ', 4)), configured[1].substr(0, configured[1].find(' ', 4)))
      << "the same endpoint";
}

TEST_F(BrolIpPhones, PhoneToPhoneStaysLocalWithoutRtpEndpoint)
{
  send(swi_, allocRequest(phonePort, 1, 17));
  send(swi_, allocRequest(sipPort, 0, 20));
  barrier();
  const size_t from = aceLineCount();
  EXPECT_TRUE(twoWay(0x31, phonePort, 1, sipPort, 0, phoneToPhone, 0).empty());
  EXPECT_EQ(routesAsked(), std::vector<uint16_t>({phoneToPhone, phoneToPhone})) << "both ports are asked";
  const std::vector<std::string> lines = aceLinesFrom(from);
  EXPECT_EQ(containing(lines, "setIpPhoneIpInfo ok=1 localIp=0 local=4002 peer=a000004:4004").size(), 1u);
  EXPECT_EQ(containing(lines, "setIpPhoneIpInfo ok=1 localIp=0 local=4004 peer=a000003:4002").size(), 1u);
  EXPECT_TRUE(containing(lines, "IPMediaSwitch").empty());
  EXPECT_TRUE(containing(lines, "setRtpAce").empty());
}

// Two phones of the same channel on a media proxy each: the proxy connects
// their RTP ports. The route of one phone is not the other's, although
// its side has the other's channel.
TEST_F(BrolIpPhones, MediaProxyPhonesAreConnectedByTheirRtpPorts)
{
  send(swi_, broltest__signal(proxyOnSig, 8));
  fakeAce("port 52 real=1");
  send(swi_, allocRequest(phonePort, 0, 17));
  send(swi_, allocRequest(sipPort, 0, 20));
  barrier();
  const ExsimBytes answer = twoWay(0x41, phonePort, 0, sipPort, 0, phoneToProxy, sipToProxy);
  EXPECT_TRUE(answer.empty()) << (answer.size() == 88 ? broltest__net32(answer, errorAt) : 0);
  ASSERT_TRUE(exchange_->waitFor("raloContProc", raloConnectTwoWaySig, 1));
  const ExsimBytes connect = exchange_->received("raloContProc", raloConnectTwoWaySig).at(0);
  ASSERT_EQ(connect.size(), 24u);
  std::vector<std::pair<uint32_t, uint32_t>> ports{{broltest__net32(connect, 8), broltest__net32(connect, 12)},
                                                   {broltest__net32(connect, 16), broltest__net32(connect, 20)}};
  std::sort(ports.begin(), ports.end());
  EXPECT_EQ(ports, (std::vector<std::pair<uint32_t, uint32_t>>{{proxyPort, 1}, {proxyPort, 2}}));
}

TEST_F(BrolIpPhones, ARouteOfAWrongPortKindIsReportedAndMakesNoRtpEndpoint)
{
  send(swi_, allocRequest(phonePort, 0, 17));
  barrier();
  const size_t from = aceLineCount();
  twoWay(0x51, phonePort, 0, isdnPort, 1, phoneToIsdn, 0);
  ASSERT_TRUE(exchange_->waitForReport(20331));
  const ExchangeSimC::ReportS report = exchange_->reportsOf(20331).at(0);
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p1, isdnLikePort);
  EXPECT_EQ(report.p2, 0u);
  EXPECT_EQ(report.p3, 3u);
  const std::vector<std::string> lines = aceLinesFrom(from);
  EXPECT_EQ(containing(lines, "setIpPhoneIpInfo").size(), 1u);
  EXPECT_TRUE(containing(lines, "IPMediaSwitch").empty());
}

// Routes no port takes are both left: 37 with the local node. A route
// manager that stays silent: 'W' 20230 after 5 s.
TEST_F(BrolIpPhones, RoutesThatNoPortTakesFail)
{
  send(swi_, allocRequest(phonePort, 0, 17));
  barrier();
  ExsimBytes answer = twoWay(0x61, phonePort, 0, isdnPort, 1, nobodysRoute, nobodysRoute);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, errorAt), 37u);
  EXPECT_EQ(broltest__net16(answer, nodeAt), 0u);
  EXPECT_EQ(routesAsked(), std::vector<uint16_t>({nobodysRoute, nobodysRoute}));

  const double start = testtime__nowMs();
  // How late the kernel ends a wait of the route query's limit now.
  TestPeerTimeoutC reference(5000);
  twoWay(0x62, phonePort, 0, isdnPort, 1, unknownRoute, 0);
  const double answeredMs = testtime__nowMs() - start;
  const double referenceLateMs = reference.lateMs();
  ASSERT_GE(referenceLateMs, 0) << "the reference wait ended";
  // The kernel times the wait on its own clock: the test's may read a
  // millisecond less.
  EXPECT_EQ("", testtime__once(answeredMs, 5000, referenceLateMs, 1));
  ASSERT_TRUE(exchange_->waitForReport(20230));
  EXPECT_EQ(exchange_->reportsOf(20230).at(0).p1, unknownRoute);
}

class BrolIpPhonesOnSatellite : public BrolIpPhones {
 protected:
  bool satellite() const override { return true; }
};

TEST_F(BrolIpPhonesOnSatellite, NoRouteIsAskedAndTwoRoutesAreLeft)
{
  send(swi_, allocRequest(phonePort, 0, 17));
  barrier();
  const ExsimBytes answer = twoWay(0x71, phonePort, 0, isdnPort, 1, phoneToRtp, nobodysRoute);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, errorAt), 37u);
  EXPECT_TRUE(routesAsked().empty());
}

// 0x6C05, 380 bytes: port reference 10, channel 12, the details from 16.
ExsimBytes configureIp(uint16_t portRef, uint32_t channel, const std::string& tx, const std::string& rx,
                       size_t size = 380)
{
  ExsimBytes bytes = broltest__signal(configureIpSig, 380);
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet16(bytes, 16, 7000);
  broltest__putNet32(bytes, 20, 0xC0A80001);
  broltest__putNet16(bytes, 24, 7002);
  broltest__putNet32(bytes, 28, 4);
  broltest__putNet32(bytes, 32, 1);
  broltest__putNet32(bytes, 92, 1);
  bytes[96] = 1;
  bytes[97] = 1;
  memcpy(bytes.data() + 98, tx.data(), std::min<size_t>(tx.size(), 140));
  memcpy(bytes.data() + 238, rx.data(), std::min<size_t>(rx.size(), 140));
  bytes.resize(size);
  return bytes;
}

TEST_F(BrolIpPhones, ConfigureIpReachesTheEndpointWithinItsFields)
{
  send(swi_, allocRequest(rtpPort, 7, rtpType));
  barrier();
  const std::string full(140, 'k');
  struct CaseS {
    const char* what;
    ExsimBytes request;
    uint32_t error;  // 0: done
    const char* details;
  } const cases[] = {
      {"whole", configureIp(rtpPort, 7, "tx1", "rx1"), 0,
       "configureIP ok=1 localIp=0 local=7000 peer=c0a80001:7002 value=0 codec=4 frame=1 update=0,0 t38dir=1 fop=1 "
       "tx=tx1 rx=rx1"},
      {"texts without their NUL", configureIp(rtpPort, 7, full, full), 0, nullptr},
      {"one byte short", configureIp(rtpPort, 7, "tx1", "rx1", 379), 44, nullptr},
      {"unknown object", configureIp(rtpPort, 8, "tx1", "rx1"), 5, nullptr},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t from = aceLineCount();
    send(swi_, c.request);
    barrier();
    const ExsimBytes answer = receive(failureSig, 100);
    const std::vector<std::string> lines = containing(aceLinesFrom(from), "configureIP");
    if (c.error == 0) {
      EXPECT_TRUE(answer.empty());
      ASSERT_EQ(lines.size(), 1u);
      if (c.details != nullptr) {
        EXPECT_NE(lines[0].find(c.details), std::string::npos) << lines[0];
      } else {
        const std::string cut(139, 'k');
        EXPECT_NE(lines[0].find("tx=" + cut + " rx=" + cut), std::string::npos) << lines[0];
      }
    } else {
      EXPECT_TRUE(lines.empty());
      ASSERT_EQ(answer.size(), 88u);
      EXPECT_EQ(broltest__net32(answer, errorAt), c.error);
      EXPECT_EQ(broltest__net32(answer, requestAt), 4u);
    }
  }
}

// 0x6C2A, 392 bytes, never answered.
ExsimBytes peerDetails(uint16_t portRef, uint32_t channel, size_t size = 392)
{
  ExsimBytes bytes = broltest__signal(peerDetailsSig, 392);
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet32(bytes, 16, 0x0A0000FE);
  broltest__putNet16(bytes, 20, 7100);
  broltest__putNet16(bytes, 22, 61);
  broltest__putNet32(bytes, 24, 2);
  broltest__putNet32(bytes, 28, 0x0A000063);
  broltest__putNet16(bytes, 32, 7102);
  broltest__putNet32(bytes, 36, 5);
  broltest__putNet32(bytes, 40, 2);
  broltest__putNet32(bytes, 76, 77);
  const std::string full(140, 'p');
  memcpy(bytes.data() + 104, "mine", 4);
  memcpy(bytes.data() + 244, full.data(), full.size());
  broltest__putNet32(bytes, 384, 3);
  bytes[388] = 1;
  bytes.resize(size);
  return bytes;
}

TEST_F(BrolIpPhones, PeerDetailsReachTheEndpointAndAShortOneIsDropped)
{
  send(swi_, allocRequest(rtpPort, 7, rtpType));
  barrier();
  size_t from = aceLineCount();
  send(swi_, peerDetails(rtpPort, 7));
  barrier();
  std::vector<std::string> lines = containing(aceLinesFrom(from), "updateIP");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("updateIP direction=3 ok=1 localIp=a0000fe local=7100 peer=a000063:7102 value=77 codec=5 "
                          "frame=2 update=61,2 t38dir=2 fop=1 tx=mine rx=" +
                          std::string(139, 'p')),
            std::string::npos)
      << lines[0];

  from = aceLineCount();
  send(swi_, peerDetails(rtpPort, 7, 391));
  barrier();
  EXPECT_TRUE(containing(aceLinesFrom(from), "updateIP").empty());
  EXPECT_TRUE(silent(failureSig, 100));
  EXPECT_TRUE(broltest__eventually(
      [&] { return program_.ramlog().find("signal 0x6c2a shorter than 392 bytes dropped") != std::string::npos; }));
}

const uint32_t noteSig = 0x6E06, holdSig = 0x6C14, retrieveSig = 0x6C16, addSig = 0x6C0D, intrusionSig = 0x6C12,
               toneSig = 0x6C1A;

// A phone whose media went to one RTP endpoint is routed elsewhere: the
// old endpoint and the phone let go of each other, and a note names the
// old port, and the new one unless the phone now talks to a phone.
TEST_F(BrolIpPhones, ARouteElsewhereLetsGoOfTheOldRtpEndpoint)
{
  tracing(true);
  send(swi_, allocRequest(phonePort, 0, 17));
  barrier();
  struct CaseS {
    const char* what;
    uint16_t route;
    const char* note;  // none: no note
    const char* rtpNew;
  } const cases[] = {
      {"a first RTP port", phoneToRtp, nullptr, "new IPMediaSwitch pRef=50 ch=3"},
      {"another RTP port", phoneToOtherRtp, "Overwriting RTP ACE PTR pRef:050,003 with pRef:050,004",
       "new IPMediaSwitch pRef=50 ch=4"},
      {"a SIP subscriber", phoneToSip, "Reseting RTP ACE PTR with pRef:050,004", nullptr},
  };
  uint32_t id = 0x80;
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t from = aceLineCount();
    const size_t notesFrom = monitorLines(noteSig).size();
    EXPECT_TRUE(twoWay(++id, phonePort, 0, isdnPort, 1, c.route, 0).empty());
    const std::vector<std::string> lines = aceLinesFrom(from);
    EXPECT_EQ(containing(lines, "resetPeerAceP").size(), c.note != nullptr ? 2u : 0u);
    EXPECT_EQ(containing(lines, "new IPMediaSwitch").size(), c.rtpNew != nullptr ? 1u : 0u);
    if (c.rtpNew != nullptr) {
      EXPECT_EQ(containing(lines, c.rtpNew).size(), 1u);
    }
    std::vector<std::string> notes;
    broltest__eventually([&] {
      notes = containing(monitorLines(noteSig, notesFrom), "RTP ACE PTR");
      return !notes.empty();
    }, c.note != nullptr ? brolTestPatienceMs : 300);
    EXPECT_EQ(notes, c.note != nullptr ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    send(swi_, command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
}

// Route answers of a status other than 0, and a route to an RTP port of a
// node this one cannot reach: status 1 leaves the phone alone; another
// status sets up both ends with details marked as a route that did not
// succeed; the unreachable port gives the phone its details but no RTP
// endpoint. The call itself is made here in each case.
TEST_F(BrolIpPhones, ARouteThatFailedOrCannotBeReachedSetsUpWhatItCan)
{
  tracing(true);
  send(swi_, allocRequest(phonePort, 0, 17));
  barrier();
  struct CaseS {
    const char* what;
    uint16_t route;
    const char* details;  // none: the phone is not given any
    const char* rtpDetails;  // none: no RTP endpoint is tied to the phone
    const char* text;
  } const cases[] = {
      {"status 1", statusOne, nullptr, nullptr, "Failed to get route info, status check failed"},
      {"status 2", statusTwo, "setIpPhoneIpInfo ok=0 localIp=0 local=4000 peer=a000002:5000",
       "configureIP ok=0 localIp=0 local=5000 peer=a000001:4000", nullptr},
      {"an RTP port on an unreachable node", phoneToFarNode,
       "setIpPhoneIpInfo ok=1 localIp=0 local=4000 peer=a00000f:5010", nullptr,
       "Allocate Switch Object aborted, Link Handler failed"},
  };
  uint32_t id = 0x90;
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t from = aceLineCount();
    const size_t textsFrom = monitorLines(textSig).size();
    EXPECT_TRUE(twoWay(++id, phonePort, 0, isdnPort, 1, c.route, 0).empty());
    const std::vector<std::string> lines = aceLinesFrom(from);
    EXPECT_EQ(containing(lines, "setIpPhoneIpInfo").size(), c.details != nullptr ? 1u : 0u);
    if (c.details != nullptr) {
      EXPECT_EQ(containing(lines, c.details).size(), 1u);
    }
    EXPECT_EQ(containing(lines, "setRtpAce").size(), c.rtpDetails != nullptr ? 1u : 0u);
    if (c.rtpDetails != nullptr) {
      EXPECT_EQ(containing(lines, c.rtpDetails).size(), 1u);
    }
    EXPECT_EQ(containing(lines, "connectTwoWay").size(), 2u) << "the call between the phone and the ISDN channel";
    if (c.text != nullptr) {
      EXPECT_TRUE(broltest__eventually([&] { return !containing(monitorLines(textSig, textsFrom), c.text).empty(); }));
    }
    send(swi_, command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
}

// A tone, a party added, an intruder and a retrieve offer their route to
// the phone they name: the phone's media are set up before the request
// goes on without the route. (What the endpoints then make of the request
// is theirs: the test's phone speaks no tone protocol and joins no
// conference, so the tone and the party added are answered with 44; the
// intrusion and the retrieve are done.)
TEST_F(BrolIpPhones, EveryRequestWithARouteOffersItToItsPhone)
{
  phoneAndSecondChannel();
  struct CaseS {
    const char* what;
    bool phoneInCall;  // the call is the phone's (else the two ISDN channels')
    ExsimBytes request;
    size_t queries;
    uint32_t error;  // 0: not answered
  };
  ExsimBytes tone = command({toneSig, 0, phonePort, 0, 0, 0, phoneToRtp, 0});
  broltest__putNet32(tone, 36, 3);
  const std::vector<CaseS> cases = {
      {"start tone", false, tone, 1, 44},
      {"add to connection", false, command({addSig, 0xA2, phonePort, 0, 0, 0, phoneToRtp, 0}), 1, 44},
      {"intrusion", false, command({intrusionSig, 0xA3, phonePort, 0, isdnPort, 1, phoneToRtp, 0}), 1, 0},
      {"retrieve: the route is bound, then the phone set up", true,
       command({retrieveSig, 0xA4, 0, 0, 0, 0, phoneToRtp, 0}), 2, 0},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t id = broltest__net32(c.request, 16);
    if (id != 0) {
      EXPECT_TRUE((c.phoneInCall ? twoWay(id, phonePort, 0, isdnPort, 1, 0, 0)
                                 : twoWay(id, isdnPort, 2, isdnPort, 1, 0, 0))
                      .empty());
      if (c.phoneInCall) send(swi_, command({holdSig, id, 0, 0, 0, 0, 0, 0}));
      barrier();
    }
    const size_t from = aceLineCount();
    const size_t asked = routesAsked().size();
    send(swi_, c.request);
    barrier();
    const ExsimBytes answer = receive(failureSig, 300);
    if (c.error == 0) {
      EXPECT_TRUE(answer.empty());
    } else {
      ASSERT_EQ(answer.size(), 88u);
      EXPECT_EQ(broltest__net32(answer, errorAt), c.error);
    }
    const std::vector<std::string> lines = aceLinesFrom(from);
    const std::vector<uint16_t> routes = routesAsked();
    EXPECT_EQ(routes.size(), asked + c.queries);
    EXPECT_EQ(std::count(routes.begin() + asked, routes.end(), phoneToRtp), std::ptrdiff_t(c.queries));
    EXPECT_EQ(containing(lines, "setIpPhoneIpInfo ok=1 localIp=0 local=4000 peer=a000002:5000").size(), 1u);
    EXPECT_EQ(containing(lines, "configureIP ok=1 localIp=0 local=5000 peer=a000001:4000").size(), 1u);
    if (id != 0) send(swi_, command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
}

// Two routes of a party added or of a retrieve that no port takes: 37
// with the local node, and the connection keeps running.
TEST_F(BrolIpPhones, TwoRoutesLeftAfterTheOfferFailTheRequest)
{
  phoneAndSecondChannel();
  struct CaseS {
    const char* what;
    ExsimBytes request;
    const char* running;  // the monitor's line of the connection afterwards
  } const cases[] = {
      {"add to connection", command({addSig, 0xB1, phonePort, 0, 0, 0, nobodysRoute, nobodysRoute}),
       "00000100 : TwoWay         nodes:  1 endPoints:   2 wayPoints:   0"},
      {"retrieve", command({retrieveSig, 0xB2, 0, 0, 0, 0, nobodysRoute, nobodysRoute}),
       "00000200 : TwoWay         nodes:  1 endPoints:   2 wayPoints:   0"},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t id = broltest__net32(c.request, 16);
    EXPECT_TRUE(twoWay(id, isdnPort, 2, isdnPort, 1, 0, 0).empty());
    const size_t asked = routesAsked().size();
    send(swi_, c.request);
    const ExsimBytes answer = receive(failureSig);
    ASSERT_EQ(answer.size(), 88u);
    EXPECT_EQ(broltest__net32(answer, errorAt), 37u);
    EXPECT_EQ(broltest__net16(answer, nodeAt), 0u);
    EXPECT_EQ(routesAsked().size(), asked + 2) << "each route is asked once";
    EXPECT_EQ(dumpConnection(), std::vector<std::string>{c.running});
    send(swi_, command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
}

}  // namespace
