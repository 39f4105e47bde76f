// Connections whose endpoints lie on two nodes, carried by a route that the
// route manager (a peer playing it from a table) gives: the waypoints are
// made here or on node 0 by command, each node gets its part, and the route
// query keeps only the answer it asked for. Endpoints of this node are fake
// endpoints; the local waypoints get fake IP media endpoints.

#include "CrConMgrC.h"
#include "CrConMgrContextC.h"
#include "CrConMgrStateMachineC.h"

#include "CrAceAnalogC.h"
#include "CrAceC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrIPInformationC.h"
#include "CrSwiSwiObjContainerC.h"
#include "fakeace.h"
#include "routemanagerpeer.h"

#include "support/conMgrFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace routes_test {

using namespace conMgrTest;
using Clock = std::chrono::steady_clock;

const uint32_t srcIp = 0x0A000001;
const uint32_t destIp = 0x0A000002;
const uint16_t srcUdp = 5000;
const uint16_t destUdp = 6000;

RouteAnswerS route(uint16_t id, uint16_t srcPort, uint32_t srcChannel, uint16_t destPort, uint32_t destChannel)
{
  RouteAnswerS answer;
  answer.routeId = id;
  answer.codec = 4;
  answer.frameLength = 2;
  answer.auxiliaryFill = 0x11;
  answer.t38Fill = 0x22;
  answer.fopToneDetection = true;
  answer.source = {srcPort, srcChannel, srcIp, srcUdp, 7, "SRC-KEY"};
  answer.destination = {destPort, destChannel, destIp, destUdp, 8, "DST-KEY"};
  return answer;
}

RouteBytes bytesOf(const RouteAnswerS& answer) { return routemanager__answer(answer); }

std::string textAt(const OselBytes& bytes, size_t at)
{
  const char* start = reinterpret_cast<const char*>(bytes.data() + at);
  return std::string(start, strnlen(start, bytes.size() - at));
}

class RoutesTest : public ConMgrTest {
 protected:
  void SetUp() override
  {
    // The program's ramlog lines, copied from the system log.
    setenv("OSEL_SYSLOG_FILE", syslogPath().c_str(), 1);
    ConMgrTest::SetUp();
    if (HasFatalFailure()) return;
    crConH8mTimeSlotAdminInit();
    CrAceFactoryC::install(&factory_);
  }

  void TearDown() override
  {
    managers_.clear();
    for (CrAceC* ace : aces_) {
      CrConErrorC result;
      ace->unlink(result);
    }
    CrAceFactoryC::install(nullptr);
    routes_.reset();
    ConMgrTest::TearDown();
    std::remove(syslogPath().c_str());
  }

  static std::string syslogPath() { return "/tmp/routes_test.syslog." + std::to_string(getpid()); }
  static std::string syslog()
  {
    std::ifstream file(syslogPath());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  void routeTable(std::map<uint16_t, std::vector<RouteReplyS>> table)
  {
    routes_ = std::make_unique<RouteManagerPeerC>(std::move(table));
    ASSERT_TRUE(routes_->start());
  }

  // A switch object of this node with an endpoint.
  CrSwiSwiObjC& party(uint16_t portRef, unsigned channel)
  {
    CrSwiSwiObjC& object = ConMgrTest::object(portRef, channel);
    CrAceC* ace = factory_.createAnalog(SmPortReferenceC(portRef));
    CrConErrorC result;
    EXPECT_TRUE(ace->link(result));
    object.setAcePtr(ace);
    aces_.push_back(ace);
    return object;
  }

  CrConMgrStateMachineC& manager(unsigned connId)
  {
    managers_.push_back(std::make_unique<CrConMgrStateMachineC>(connId));
    return *managers_.back();
  }

  // The calls end; node 0's part of them is deleted there.
  void closeCalls(size_t& before, const char* what)
  {
    managers_.clear();
    const std::vector<OselBytes> closed = commandsFrom(before, 1);
    ASSERT_EQ(closed.size(), 1u) << what;
    EXPECT_EQ(sigNoOf(closed[0]), deleteSig) << what;
    ++before;
  }

  // The connection-manager text came, once.
  bool saidOnce(const std::string& text) const
  {
    return eventually([&] {
      const std::vector<std::string> got = texts();
      return std::count(got.begin(), got.end(), text) == 1;
    });
  }

  static CrSwiSwiObjC* waypoint(uint16_t portRef, unsigned channel)
  {
    return CrSwiSwiObjContainerC::getInstance().findSwitchObject(SmPortReferenceC(portRef), channel);
  }

  FakeAceFactoryC factory_;
  std::unique_ptr<RouteManagerPeerC> routes_;
  std::vector<CrAceC*> aces_;
  std::vector<std::unique_ptr<CrConMgrStateMachineC>> managers_;
};

TEST_F(RoutesTest, ATwoWayOverARouteMakesAWaypointOnEachNodeAndAPartOnEach)
{
  routeTable({{5, {{bytesOf(route(5, 40, 3, 41, 4))}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  ASSERT_TRUE(call.createTwoWay(result, party(20, 1), object(10, 2), 5)) << result.getError();
  EXPECT_EQ(result.getError(), CrConErrorC::NoError);

  const std::vector<RouteBytes> queries = routes_->queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].size(), 16u);
  EXPECT_EQ(net16(queries[0], 8), 5u);
  EXPECT_EQ(net32(queries[0], 12), 0x100u);

  const std::vector<OselBytes> got = commandsFrom(0, 3);
  ASSERT_EQ(got.size(), 3u);
  const OselBytes& alloc = got[0];
  ASSERT_EQ(sigNoOf(alloc), allocSig);
  EXPECT_EQ(alloc.size(), 48u);
  EXPECT_EQ(alloc[8], 0);
  EXPECT_EQ(net16(alloc, 10), 41u);
  EXPECT_EQ(alloc[12], 22) << "the port's interface type";
  EXPECT_EQ(net32(alloc, 16), 4u);
  EXPECT_EQ(net32(alloc, 24), 55u);
  EXPECT_EQ(alloc[44], 0) << "no name";

  // Node 0's waypoint is the destination side: the sides swapped, T.38
  // direction 1 and the fax tone detection of the answer.
  const OselBytes& ip = got[1];
  ASSERT_EQ(sigNoOf(ip), configureIpSig);
  EXPECT_EQ(ip.size(), 380u);
  EXPECT_EQ(ip[8], 0);
  EXPECT_EQ(net16(ip, 10), 41u);
  EXPECT_EQ(net32(ip, 12), 4u);
  EXPECT_EQ(net16(ip, 16), destUdp);
  EXPECT_EQ(net32(ip, 20), srcIp);
  EXPECT_EQ(net16(ip, 24), srcUdp);
  EXPECT_EQ(net32(ip, 28), 4u);
  EXPECT_EQ(net32(ip, 32), 2u);
  EXPECT_TRUE(std::all_of(ip.begin() + 36, ip.begin() + 68, [](uint8_t b) { return b == 0x11; }));
  EXPECT_TRUE(std::all_of(ip.begin() + 68, ip.begin() + 92, [](uint8_t b) { return b == 0x22; }));
  EXPECT_EQ(net32(ip, 92), 1u);
  EXPECT_EQ(ip[96], 1) << "route status success";
  EXPECT_EQ(ip[97], 1);
  EXPECT_EQ(textAt(ip, 98), "DST-KEY");
  EXPECT_EQ(textAt(ip, 238), "SRC-KEY");

  const OselBytes& part = got[2];
  ASSERT_EQ(sigNoOf(part), createTwoWaySig);
  EXPECT_EQ(net32(part, 16), 0x102u) << "the second part's id";
  EXPECT_EQ(net16(part, 20), 10u);
  EXPECT_EQ(net32(part, 24), 2u);
  EXPECT_EQ(net16(part, 28), 41u);
  EXPECT_EQ(net32(part, 32), 4u);

  // This node's waypoint is the source side with an IP media endpoint.
  CrSwiSwiObjC* here = waypoint(40, 3);
  ASSERT_NE(here, nullptr);
  ASSERT_NE(here->getAcePtr(), nullptr);
  EXPECT_EQ(here->getAcePtr()->getAcsType(), CrAcsTypeIPMediaSwitch);
  CrIPInformationC info;
  ASSERT_TRUE(here->getIPInfo(info));
  EXPECT_EQ(info.localUdpPort, srcUdp);
  EXPECT_EQ(info.peerIpAddress, destIp);
  EXPECT_EQ(info.peerUdpPort, destUdp);
  EXPECT_EQ(unsigned(info.t38Direction), 0u);
  EXPECT_FALSE(info.fopToneDetection);
  EXPECT_TRUE(info.routeStatusSuccess);
  EXPECT_EQ(info.codecType, 4u);
  EXPECT_EQ(info.txCrypto(), "SRC-KEY");
  EXPECT_EQ(info.rxCrypto(), "DST-KEY");

  const std::string dump = dumpOf(call, true);
  EXPECT_EQ(dump.rfind("TwoWay         nodes:  2 endPoints:   2 wayPoints:   2", 0), 0u) << dump;
  EXPECT_NE(dump.find("intra 00000101 node  1 TwoWay"), std::string::npos) << dump;
  EXPECT_NE(dump.find("intra 00000102 node  0 TwoWay"), std::string::npos) << dump;

  // A hold takes down both parts, the waypoints and the route; the
  // retrieve asks for the route again and reuses the waypoints' switch
  // objects.
  CrConErrorC held;
  ASSERT_TRUE(call.hold(held, 0x100, nullptr));
  std::vector<OselBytes> more = commandsFrom(3, 1);
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(sigNoOf(more[0]), deleteSig);
  EXPECT_EQ(net32(more[0], 16), 0x102u);
  EXPECT_EQ(dumpOf(call, false), "TwoWayHold     nodes:  2 endPoints:   2 wayPoints:   0");
  ASSERT_TRUE(call.retrieve(held, 5, true)) << held.getError();
  more = commandsFrom(4, 3);
  ASSERT_EQ(more.size(), 3u);
  EXPECT_EQ(sigNoOf(more[0]), allocSig);
  EXPECT_EQ(sigNoOf(more[1]), configureIpSig);
  EXPECT_EQ(sigNoOf(more[2]), createTwoWaySig);
  EXPECT_EQ(net32(more[2], 16), 0x102u);
  EXPECT_EQ(routes_->queries().size(), 2u);
  EXPECT_EQ(waypoint(40, 3), here);
  EXPECT_EQ(dumpOf(call, false), "TwoWay         nodes:  2 endPoints:   2 wayPoints:   2");
  EXPECT_TRUE(eventually([&] {
    const std::vector<std::string> got = notes();
    return std::count(got.begin(), got.end(), "Reusing existing switch object") == 2;
  }));
}

struct RouteFailureS {
  const char* what;
  uint16_t routeId;
  uint16_t portA, portB;
  CrConErrorC::SwitchingError error;
  uint16_t node;
  std::vector<ReportS> reports;
  int atLeastMs;
  std::promise<void>* answerHeldUntilFailed;  // let go once the query has failed
};

TEST_F(RoutesTest, ARouteThatCannotBeHadLeavesTheConnectionClosed)
{
  RouteAnswerS failed = route(7, 40, 3, 41, 4);
  failed.status = 2;
  RouteAnswerS otherType = route(8, 40, 3, 41, 4);
  otherType.routeType = 0;
  // The answer comes only after the query has given up on it, however late
  // its limit ran out.
  std::promise<void> lateAnswer;
  routeTable({
      {7, {{bytesOf(failed)}}},
      {8, {{bytesOf(otherType)}}},
      {9, {{bytesOf(route(9, 40, 3, 41, 4)), 0, lateAnswer.get_future().share()}}},
      {11, {{bytesOf(route(11, 42, 1, 41, 5))}}},
      {12, {{bytesOf(route(12, 40, 6, 43, 1))}}},
      {13, {{bytesOf(route(13, 40, 7, 41, 7))}}},
  });
  const std::vector<RouteFailureS> cases = {
      {"silent route manager", 6, 20, 10, CrConErrorC::ResponseTimeout, localNode, {{'W', 20230, 6, 0, 0}}, 1000, nullptr},
      {"answer after the limit", 9, 20, 10, CrConErrorC::ResponseTimeout, localNode, {{'W', 20230, 9, 0, 0}}, 1000, &lateAnswer},
      {"route status 2", 7, 20, 10, CrConErrorC::NoRouteInfo, localNode, {}, 0, nullptr},
      {"route type 0: the record untouched", 8, 20, 10, CrConErrorC::NoError, 0xFFFF, {}, 0, nullptr},
      {"this node's waypoint port of type 17", 11, 20, 10, CrConErrorC::NoError, localNode, {{'W', 20331, 42, 1, 17}}, 0, nullptr},
      {"node of the waypoint unreachable", 12, 20, 10, CrConErrorC::LinkHandlerFailure, unreachableNode, {}, 0, nullptr},
      {"a route over a third node", 13, 20, 30, CrConErrorC::InternalError, localNode,
       {{'W', 20293, 13, 3, 0}}, 0, nullptr},
  };
  unsigned connId = 0x100;
  for (const RouteFailureS& c : cases) {
    connId += 0x100;
    std::vector<ReportS> expected = c.reports;
    for (ReportS& report : expected)
      if (report.code == 20293) report.p3 = connId;
    const size_t before = reports().size();
    CrConMgrStateMachineC& call = manager(connId);
    CrConErrorC result;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(call.createTwoWay(result, party(c.portA, 9), object(c.portB, 9), c.routeId)) << c.what;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (c.answerHeldUntilFailed != nullptr) c.answerHeldUntilFailed->set_value();
    EXPECT_GE(took, c.atLeastMs) << c.what;
    EXPECT_EQ(result.getError(), c.error) << c.what;
    EXPECT_EQ(static_cast<unsigned short>(result.getNodeId()), c.node) << c.what;
    EXPECT_EQ(static_cast<unsigned short>(result.getPortRef1()), c.portA) << c.what;
    EXPECT_EQ(static_cast<unsigned short>(result.getPortRef2()), c.portB) << c.what;
    EXPECT_EQ(reportsFrom(before, expected.size()), expected) << c.what;
    EXPECT_EQ(call.getContext()->getNumOfConns(), 0u) << c.what;
    EXPECT_EQ(dumpOf(call, false).rfind("Closed", 0), 0u) << c.what;
  }
  EXPECT_EQ(waypoint(42, 1)->getAcePtr(), nullptr) << "no endpoint for a port of another type";
}

// Answers that come too late for an earlier query, or are cut short, are
// dropped while the query waits on for its own.
TEST_F(RoutesTest, TheRouteQueryTakesOnlyAFullAnswerOfItsOwnRoute)
{
  RouteBytes cut = bytesOf(route(10, 40, 3, 41, 4));
  cut.resize(403);
  routeTable({{10,
               {{cut},
                {bytesOf(route(99, 40, 3, 41, 4))},
                {bytesOf(route(10, 40, 3, 41, 4)), 300}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(call.createTwoWay(result, party(20, 1), object(10, 2), 10)) << result.getError();
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 300);
  EXPECT_EQ(routes_->queries().size(), 1u);
  const std::string ramlog = syslog();
  EXPECT_NE(ramlog.find("route query 10: answer of 403 bytes for route 10 dropped"), std::string::npos) << ramlog;
  EXPECT_NE(ramlog.find("route query 10: answer of 404 bytes for route 99 dropped"), std::string::npos) << ramlog;
}

TEST_F(RoutesTest, ASecondPartThatCannotBeMadeRollsBackTheFirstAndItsWaypoint)
{
  CrConMgrC::setTracing(true);
  routeTable({{5, {{bytesOf(route(5, 40, 3, 41, 4))}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  // The endpoint here has no endpoint object: its part cannot be made.
  EXPECT_FALSE(call.createTwoWay(result, object(10, 2), object(20, 1), 5));
  const std::vector<OselBytes> got = commandsFrom(0, 4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(sigNoOf(got[2]), createTwoWaySig);
  EXPECT_EQ(net32(got[2], 16), 0x101u);
  EXPECT_EQ(net16(got[2], 28), 41u) << "node 0's part with node 0's waypoint";
  EXPECT_EQ(sigNoOf(got[3]), deleteSig);
  EXPECT_EQ(net32(got[3], 16), 0x101u);
  EXPECT_EQ(dumpOf(call, false), "Closed         nodes:  2 endPoints:   2 wayPoints:   1");
  EXPECT_NE(call.getContext()->getFirstRoute(), nullptr) << "the route stays";
  EXPECT_EQ(call.getContext()->getFirstWaypoint(), waypoint(40, 3)) << "this node's waypoint stays";
  EXPECT_TRUE(eventually([&] {
    const std::vector<std::string> got = texts();
    return std::count(got.begin(), got.end(), "Start roll back: delete connection and wp pRef:041,004 on node id:00") ==
               1 &&
           std::count(got.begin(), got.end(), "End roll back") == 1;
  }));
}

// A conference whose parts are on node 0 takes a party of this node over a
// route: the party gets a two way with the route's waypoint here, the other
// waypoint joins the conference there, and the tone is started there.
TEST_F(RoutesTest, APartyOverARouteJoinsByATwoWayOnItsNodeAndTheWaypointJoinsTheConference)
{
  routeTable({{14, {{bytesOf(route(14, 40, 8, 41, 8))}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  ASSERT_TRUE(call.createTwoWay(result, object(10, 1), object(11, 2), 0));
  CrSwiSwiObjC& joining = party(20, 3);
  ASSERT_TRUE(call.addObject(result, joining, 14)) << result.getError();
  const std::vector<OselBytes> got = commandsFrom(1, 4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(sigNoOf(got[0]), allocSig);
  EXPECT_EQ(sigNoOf(got[1]), configureIpSig);
  EXPECT_EQ(sigNoOf(got[2]), featureSigs[2]) << "the waypoint joins node 0's part";
  EXPECT_EQ(net32(got[2], 16), 0x101u);
  EXPECT_EQ(net16(got[2], 20), 41u);
  EXPECT_EQ(net32(got[2], 24), 8u);
  EXPECT_EQ(sigNoOf(got[3]), featureSigs[0]) << "the conference tone";
  EXPECT_EQ(net32(got[3], 16), 0x101u);
  const std::string dump = dumpOf(call, true);
  EXPECT_EQ(dump.rfind("Conference     nodes:  2 endPoints:   3 wayPoints:   2", 0), 0u) << dump;
  EXPECT_NE(dump.find("intra 00000101 node  0 Conference      Objs   3"), std::string::npos) << dump;
  EXPECT_NE(dump.find("intra 00000102 node  1 TwoWay          Objs   2"), std::string::npos) << dump;

  // Its leaving takes its part, the route and both waypoints along.
  ASSERT_TRUE(call.removeObject(result, joining)) << result.getError();
  const std::vector<OselBytes> left = commandsFrom(5, 1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(sigNoOf(left[0]), featureSigs[3]);
  EXPECT_EQ(net16(left[0], 20), 41u);
  EXPECT_EQ(dumpOf(call, true), "TwoWay         nodes:  2 endPoints:   2 wayPoints:   0"
                                "\r\n  intra 00000101 node  0 TwoWay          Objs   2 "
                                "\r\n     endpoint node  0  pRef,chan:010,001 smType Undef IP:     0 ->   0.  0.  0.  0:     0"
                                "\r\n     endpoint node  0  pRef,chan:011,002 smType Undef IP:     0 ->   0.  0.  0.  0:     0");
  EXPECT_EQ(call.getContext()->getFirstRoute(), nullptr);
}

TEST_F(RoutesTest, ARouteThatDoesNotReachTheNewPartysNodeIsDroppedAgain)
{
  routeTable({{16, {{bytesOf(route(16, 41, 9, 41, 10))}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  ASSERT_TRUE(call.createTwoWay(result, object(10, 1), object(11, 2), 0));
  const size_t before = reports().size();
  EXPECT_FALSE(call.addObject(result, party(20, 3), 16));
  EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
  EXPECT_EQ(result.getConnId(), 0x100u);
  EXPECT_EQ(static_cast<unsigned short>(result.getNodeId()), localNode);
  EXPECT_EQ(reportsFrom(before, 1), (std::vector<ReportS>{{'W', 20296, localNode, otherNode, otherNode}}));
  EXPECT_EQ(dumpOf(call, false), "Conference     nodes:  2 endPoints:   3 wayPoints:   0");
  EXPECT_EQ(call.getContext()->getFirstRoute(), nullptr);
}

// The two way is on node 0 and the intruder here: the intrusion meets
// there through the route's waypoint, the intruder gets a two way with the
// other waypoint here; the end takes down that part, both waypoints and the
// route.
TEST_F(RoutesTest, ASilentIntrusionOverARouteEndsWithBothWaypointsAndTheRoute)
{
  routeTable({{15, {{bytesOf(route(15, 40, 11, 41, 11))}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  CrSwiSwiObjC& target = object(10, 1);
  ASSERT_TRUE(call.createTwoWay(result, target, object(11, 2), 0));
  ASSERT_TRUE(call.startIntrusion(result, party(20, 3), target, true, 15)) << result.getError();
  const std::vector<OselBytes> got = commandsFrom(1, 3);
  ASSERT_EQ(got.size(), 3u);
  const OselBytes& intrusion = got[2];
  EXPECT_EQ(sigNoOf(intrusion), featureSigs[6]);
  EXPECT_EQ(net32(intrusion, 16), 0x101u);
  EXPECT_EQ(net16(intrusion, 20), 41u) << "the waypoint brings the intruder";
  EXPECT_EQ(net32(intrusion, 24), 11u);
  EXPECT_EQ(net16(intrusion, 28), 10u);
  EXPECT_EQ(net32(intrusion, 32), 1u);
  EXPECT_EQ(intrusion[42], 1) << "silent";
  std::string dump = dumpOf(call, true);
  EXPECT_EQ(dump.rfind("Intrusion      nodes:  2 endPoints:   3 wayPoints:   2", 0), 0u) << dump;
  EXPECT_NE(dump.find("intra 00000101 node  0 SilentIntrusion Objs   3"), std::string::npos) << dump;
  EXPECT_NE(dump.find("intra 00000102 node  1 TwoWay          Objs   2"), std::string::npos) << dump;

  ASSERT_TRUE(call.stopSilentIntrusion(result)) << result.getError();
  const std::vector<OselBytes> end = commandsFrom(4, 1);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(sigNoOf(end[0]), featureSigs[7]);
  EXPECT_EQ(net32(end[0], 16), 0x101u);
  dump = dumpOf(call, true);
  EXPECT_EQ(dump.rfind("TwoWay         nodes:  2 endPoints:   2 wayPoints:   0", 0), 0u) << dump;
  EXPECT_NE(dump.find("intra 00000101 node  0 TwoWay          Objs   2"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("intra 00000102"), std::string::npos) << dump;
  EXPECT_EQ(call.getContext()->getFirstRoute(), nullptr);
}

struct OneSidedS {
  const char* what;
  bool announcement;
  uint32_t remoteSig;
  const char* localPart;
};

// The talker or source here, the listener on node 0: each node's part runs
// one way, from the talker to its waypoint and from the other waypoint to
// the listener.
TEST_F(RoutesTest, OneWayAndAnnouncementOverARouteRunFromTheTalkersNode)
{
  const std::vector<OneSidedS> cases = {
      {"one way", false, createOneWaySig, "node  1 OneWay"},
      {"announcement", true, featureSigs[1], "node  1 Announcement"},
  };
  routeTable({{17, {{bytesOf(route(17, 40, 12, 41, 12))}}}});
  unsigned connId = 0x100;
  size_t before = 0;
  for (const OneSidedS& c : cases) {
    CrConMgrStateMachineC& call = manager(connId);
    CrConErrorC result;
    CrSwiSwiObjC& talker = party(20, 1);
    CrSwiSwiObjC& listener = object(10, 2);
    ASSERT_TRUE(c.announcement ? call.createAnnouncement(result, talker, listener, 17)
                               : call.createOneWay(result, talker, listener, 17))
        << c.what << ": " << result.getError();
    const std::vector<OselBytes> got = commandsFrom(before, 3);
    ASSERT_EQ(got.size(), 3u) << c.what;
    EXPECT_EQ(sigNoOf(got[2]), c.remoteSig) << c.what;
    EXPECT_EQ(net32(got[2], 16), connId + 2) << c.what;
    EXPECT_EQ(net16(got[2], 20), 41u) << c.what << ": the waypoint talks";
    EXPECT_EQ(net16(got[2], 28), 10u) << c.what << ": to the listener";
    const std::string dump = dumpOf(call, true);
    EXPECT_NE(dump.find(c.localPart), std::string::npos) << c.what << ": " << dump;
    EXPECT_NE(dump.find("endPoints:   2 wayPoints:   2"), std::string::npos) << c.what << ": " << dump;
    before += 3;
    closeCalls(before, c.what);
    connId += 0x100;
  }
}

// Crypto texts that fill their whole field without a NUL are cut to 139
// characters wherever they are copied.
TEST_F(RoutesTest, UnterminatedCryptoTextsOfTheRouteAreCutInTheirFields)
{
  RouteAnswerS answer = route(19, 40, 13, 41, 13);
  answer.source.crypto = std::string(140, 'S');
  answer.destination.crypto = std::string(140, 'D');
  routeTable({{19, {{bytesOf(answer)}}}});
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  ASSERT_TRUE(call.createTwoWay(result, party(20, 1), object(10, 2), 19)) << result.getError();
  const std::vector<OselBytes> got = commandsFrom(0, 3);
  ASSERT_EQ(got.size(), 3u);
  ASSERT_EQ(sigNoOf(got[1]), configureIpSig);
  EXPECT_EQ(textAt(got[1], 98), std::string(139, 'D'));
  EXPECT_EQ(got[1][237], 0);
  EXPECT_EQ(textAt(got[1], 238), std::string(139, 'S'));
  EXPECT_EQ(got[1][377], 0);
  CrIPInformationC info;
  ASSERT_TRUE(waypoint(40, 13)->getIPInfo(info));
  EXPECT_EQ(info.txCryptoText[139], '\0');
  EXPECT_EQ(info.rxCryptoText[139], '\0');
  EXPECT_EQ(info.txCrypto(), std::string(139, 'S'));
  EXPECT_EQ(info.rxCrypto(), std::string(139, 'D'));
}

struct IntruderS {
  const char* what;
  bool targetHere;
  uint16_t representedPort;  // the object that stands for the target in node 0's part
};

// An intruder on node 0 into a two way over a route, with no route of its
// own: the intrusion meets on node 0, in the target's part there, or, when
// the target is here, in its partner's part through the route's waypoint.
TEST_F(RoutesTest, AnIntruderOnTheOtherNodeMeetsThereTheTargetOrItsWaypoint)
{
  const std::vector<IntruderS> cases = {
      {"target on node 0", false, 10},
      {"target here", true, 41},
  };
  routeTable({{5, {{bytesOf(route(5, 40, 3, 41, 4))}}}});
  unsigned connId = 0x100;
  size_t before = 0;
  for (const IntruderS& c : cases) {
    CrConMgrStateMachineC& call = manager(connId);
    CrConErrorC result;
    CrSwiSwiObjC& here = party(20, 1);
    CrSwiSwiObjC& there = object(10, 2);
    ASSERT_TRUE(call.createTwoWay(result, here, there, 5)) << c.what << ": " << result.getError();
    ASSERT_TRUE(call.startIntrusion(result, object(11, 5), c.targetHere ? here : there, false, 0))
        << c.what << ": " << result.getError();
    const std::vector<OselBytes> got = commandsFrom(before, 4);
    ASSERT_EQ(got.size(), 4u) << c.what;
    const OselBytes& intrusion = got[3];
    EXPECT_EQ(sigNoOf(intrusion), featureSigs[6]) << c.what;
    EXPECT_EQ(net32(intrusion, 16), connId + 2) << c.what << ": node 0's part";
    EXPECT_EQ(net16(intrusion, 20), 11u) << c.what;
    EXPECT_EQ(net16(intrusion, 28), c.representedPort) << c.what;
    EXPECT_EQ(intrusion[42], 0) << c.what;
    EXPECT_EQ(dumpOf(call, false).rfind("Intrusion      nodes:  2 endPoints:   3 wayPoints:   2", 0), 0u) << c.what;
    before += 4;
    closeCalls(before, c.what);
    connId += 0x100;
  }
}

// A two way over a route turned into a one way: each node's part is made
// again one way, from the talker to its waypoint and from the other
// waypoint to the listener. (The switch manager replaces the whole
// connection for this request, so only the state machine reaches it.)
TEST_F(RoutesTest, ATwoWayOverARouteTurnsOneWayOnBothNodes)
{
  struct CaseS {
    const char* what;
    bool talkerHere;
    uint16_t node0Talker, node0Listener;
    const char* localPart;
  } const cases[] = {
      {"the talker here", true, 41, 10, "node  1 OneWay          Objs   2"},
      {"the talker on node 0", false, 10, 41, "node  1 OneWay          Objs   2"},
  };
  routeTable({{5, {{bytesOf(route(5, 40, 3, 41, 4))}}}});
  unsigned connId = 0x100;
  size_t before = 0;
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    CrConMgrStateMachineC& call = manager(connId);
    CrConErrorC result;
    CrSwiSwiObjC& here = party(20, 1);
    CrSwiSwiObjC& there = object(10, 2);
    ASSERT_TRUE(call.createTwoWay(result, here, there, 5)) << result.getError();
    before += 3;
    ASSERT_TRUE(call.startOneWay(result, c.talkerHere ? here : there)) << result.getError();
    const std::vector<OselBytes> got = commandsFrom(before, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(sigNoOf(got[0]), deleteSig);
    EXPECT_EQ(net32(got[0], 16), connId + 2) << "node 0's two way";
    EXPECT_EQ(sigNoOf(got[1]), createOneWaySig);
    EXPECT_EQ(net16(got[1], 20), c.node0Talker);
    EXPECT_EQ(net16(got[1], 28), c.node0Listener);
    const std::string dump = dumpOf(call, true);
    EXPECT_EQ(dump.rfind("OneWay         nodes:  2 endPoints:   2 wayPoints:   2", 0), 0u) << dump;
    EXPECT_NE(dump.find(c.localPart), std::string::npos) << dump;
    EXPECT_EQ(dump.find("TwoWay"), std::string::npos) << dump;
    before += 2;
    closeCalls(before, c.what);
    connId += 0x100;
  }
}

// An announcement played on node 0 takes a listener of this node over a
// route: node 0's waypoint joins the announcement there, and the listener
// hears this node's waypoint in an announcement part here. A listener
// leaves over the route again only while the source's part keeps another
// listener.
TEST_F(RoutesTest, AnAnnouncementReachesAListenerOverARoute)
{
  struct CaseS {
    const char* what;
    bool node0ListenerLeavesFirst;
    bool farListenerLeaves;
    const char* text;
  } const cases[] = {
      {"the listener over the route leaves", false, true, nullptr},
      {"after node 0's listener left, the source's part is the source and the waypoint", true, false,
       "Failed to remove Obj from connection, delete connection cmd is expected, pRef:041,012"},
  };
  CrConMgrC::setTracing(true);
  routeTable({{17, {{bytesOf(route(17, 40, 12, 41, 12))}}}});
  unsigned connId = 0x100;
  size_t before = 0;
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    CrConMgrStateMachineC& call = manager(connId);
    CrConErrorC result;
    CrSwiSwiObjC& node0Listener = object(11, 2);
    ASSERT_TRUE(call.createAnnouncement(result, object(10, 1), node0Listener, 0)) << result.getError();
    CrSwiSwiObjC& listener = party(20, 3);
    ASSERT_TRUE(call.addObject(result, listener, 17)) << result.getError();
    std::vector<OselBytes> got = commandsFrom(before, 4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(sigNoOf(got[0]), featureSigs[1]) << "the announcement on node 0";
    EXPECT_EQ(sigNoOf(got[1]), allocSig);
    EXPECT_EQ(sigNoOf(got[2]), configureIpSig);
    EXPECT_EQ(sigNoOf(got[3]), featureSigs[2]) << "node 0's waypoint joins the source's part";
    EXPECT_EQ(net32(got[3], 16), connId + 1);
    EXPECT_EQ(net16(got[3], 20), 41u);
    EXPECT_EQ(net32(got[3], 24), 12u);
    std::string dump = dumpOf(call, true);
    EXPECT_EQ(dump.rfind("Announcement   nodes:  2 endPoints:   3 wayPoints:   2", 0), 0u) << dump;
    EXPECT_NE(dump.find("intra " + std::string(connId == 0x100 ? "00000101" : "00000201") +
                        " node  0 Announcement    Objs   3"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("node  1 Announcement    Objs   2"), std::string::npos) << dump;
    before += 4;

    if (c.node0ListenerLeavesFirst) {
      ASSERT_TRUE(call.removeObject(result, node0Listener)) << result.getError();
      got = commandsFrom(before, 1);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(sigNoOf(got[0]), featureSigs[3]);
      EXPECT_EQ(net16(got[0], 20), 11u);
      ++before;
    }
    CrConErrorC leaving;
    EXPECT_EQ(call.removeObject(leaving, listener), c.farListenerLeaves);
    dump = dumpOf(call, true);
    if (c.farListenerLeaves) {
      got = commandsFrom(before, 1);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(sigNoOf(got[0]), featureSigs[3]) << "node 0's waypoint leaves";
      EXPECT_EQ(net16(got[0], 20), 41u);
      ++before;
      EXPECT_EQ(dump.rfind("Announcement   nodes:  2 endPoints:   3 wayPoints:   0", 0), 0u) << dump;
      EXPECT_EQ(call.getContext()->getFirstRoute(), nullptr);
    } else {
      EXPECT_EQ(leaving.getError(), CrConErrorC::InternalError);
      EXPECT_EQ(leaving.getConnId(), connId);
      EXPECT_EQ(static_cast<unsigned short>(leaving.getNodeId()), localNode);
      EXPECT_TRUE(saidOnce(c.text));
      EXPECT_NE(call.getContext()->getFirstRoute(), nullptr) << "the route stays";
    }
    EXPECT_EQ(dump.find("node  1"), std::string::npos) << "this node's part is gone: " << dump;
    closeCalls(before, c.what);
    connId += 0x100;
  }
}

// A conference on node 0 with a party of this node over a route, whose
// switch objects are freed one at a time while the connection runs: the
// party's leaving fails with 44 and the text of what it found.
TEST_F(RoutesTest, APartyLeavingOverARouteThatLostAnObjectFailsWithWhatItFound)
{
  struct CaseS {
    const char* what;
    uint16_t freedPort;  // 0: a port that was never in the connection leaves
    uint16_t leavingPort;
    const char* text;
  } const cases[] = {
      {"a port in no part", 0, 21, "Failed to remove Obj from connection, could not find intra conection, pRef:021,004"},
      {"this node's waypoint freed", 40, 20, "Failed to remove Obj from connection, unexpected amount of swiObj, nbr:001"},
      {"node 0's waypoint freed", 41, 20,
       "Failed to remove Obj from connection, could not find intra conection from waypoint, pRef:000,000"},
      {"node 0's waypoint freed, a party there leaves", 41, 10,
       "Failed remove from connection, unexpected remove endpoint command"},
      {"a party of node 0 freed", 11, 20, "Failed remove from connection, delete connection cmd is expected, pRef:041,008"},
  };
  CrConMgrC::setTracing(true);
  routeTable({{14, {{bytesOf(route(14, 40, 8, 41, 8))}}}});
  unsigned connId = 0x100;
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    CrConMgrStateMachineC& call = manager(connId);
    CrConErrorC result;
    CrSwiSwiObjC& node0Party = object(10, 1);
    ASSERT_TRUE(call.createTwoWay(result, node0Party, object(11, 2), 0));
    CrSwiSwiObjC& joining = party(20, 3);
    ASSERT_TRUE(call.addObject(result, joining, 14)) << result.getError();
    if (c.freedPort != 0) {
      CrSwiSwiObjC* freed = nullptr;
      for (CrSwiSwiObjC* o = call.getContext()->getFirstEndpoint(); o != nullptr; o = call.getContext()->getNextEndpoint())
        if (unsigned(o->getPortRef()) == c.freedPort) freed = o;
      if (freed == nullptr) freed = waypoint(c.freedPort, 8);
      ASSERT_NE(freed, nullptr);
      call.forgetSwiObj(freed);
    }
    CrSwiSwiObjC& leaving = c.leavingPort == 20 ? joining : c.leavingPort == 10 ? node0Party : party(c.leavingPort, 4);
    CrConErrorC removal;
    EXPECT_FALSE(call.removeObject(removal, leaving));
    EXPECT_EQ(removal.getError(), CrConErrorC::InternalError);
    EXPECT_EQ(removal.getConnId(), connId);
    EXPECT_EQ(static_cast<unsigned short>(removal.getNodeId()), c.leavingPort == 10 ? otherNode : localNode);
    EXPECT_TRUE(saidOnce(c.text)) << c.text;
    EXPECT_EQ(dumpOf(call, false).rfind("Conference", 0), 0u);
    managers_.clear();
    connId += 0x100;
  }
}

// The factory that makes no IP media endpoint.
class NoMediaFactoryC : public FakeAceFactoryC {
 public:
  CrAceIPMediaSwitchC* createIPMediaSwitch(SmPortReferenceC const&, unsigned) override { return nullptr; }
};

// This node's waypoint whose IP media endpoint cannot be made fails as one
// that cannot be linked: the text, this node in the result, no call.
TEST_F(RoutesTest, AWaypointWithoutIpMediaEndpointFailsAsAFailedLink)
{
  CrConMgrC::setTracing(true);
  routeTable({{21, {{bytesOf(route(21, 40, 21, 41, 21))}}}});
  NoMediaFactoryC noMedia;
  CrAceFactoryC::install(&noMedia);
  CrConMgrStateMachineC& call = manager(0x100);
  CrConErrorC result;
  EXPECT_FALSE(call.createTwoWay(result, party(20, 1), object(10, 2), 21));
  CrAceFactoryC::install(&factory_);
  EXPECT_EQ(result.getConnId(), 0x100u);
  EXPECT_EQ(static_cast<unsigned short>(result.getNodeId()), localNode);
  EXPECT_TRUE(saidOnce("Failed to build waypoint, could not link ACE,  pRef:040,021"));
  EXPECT_TRUE(saidOnce("Failed to create TwoWay route, could not buildWaypointOnNode"));
  EXPECT_EQ(waypoint(40, 21)->getAcePtr(), nullptr);
  EXPECT_EQ(dumpOf(call, false).rfind("Closed", 0), 0u);
  EXPECT_TRUE(commandsFrom(0, 0).empty()) << "nothing for node 0";
}

}  // namespace
