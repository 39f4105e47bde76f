// A two-way connection between a port here and one on node 2, a second kernel
// server linked over loopback where a peer plays its switching process: the
// route manager's route carries it, with this node's waypoint made here and
// node 2's made there by command, and a part on each node. A link comes up
// within seconds: the test servers' connect delay is short.

#include "support/brolCalls.h"
#include "support/brolTwoNodes.h"

#include "routemanagerpeer.h"

#include <sys/wait.h>

namespace brolroutes_slow_test {

using namespace brolTwoNodes;

const uint32_t configureIpSig = 0x6C05;
const uint32_t createTwoWaySig = 0x6C09;
const uint32_t clientId = 0x77;
const uint16_t localRtp = 82;
const uint16_t node2Rtp = 81;
const uint32_t rtpChannel = 6;
const uint32_t srcIp = 0x0A000001, destIp = 0x0A000002;
const uint16_t srcUdp = 5000, destUdp = 6000;

RouteAnswerS route5()
{
  RouteAnswerS answer;
  answer.routeId = 5;
  answer.codec = 4;
  answer.frameLength = 2;
  answer.source = {localRtp, rtpChannel, srcIp, srcUdp, 0, "SRC-KEY"};
  answer.destination = {node2Rtp, rtpChannel, destIp, destUdp, 0, "DST-KEY"};
  return answer;
}

// What node 2's switching process received, in order of the kinds: the
// remote endpoint's allocation, the waypoint's allocation and IP details
// (the route's destination side), then its part.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  auto take = [swi](uint32_t sigNo) { return brolTwoNodes__take(swi, sigNo, linkUpMs); };
  const ExsimBytes endpoint = take(brolCalls::allocSig);
  if (endpoint.size() < 48 || broltest__net16(endpoint, 10) != remotePort) return 3;
  const ExsimBytes waypoint = take(brolCalls::allocSig);
  if (waypoint.size() != 48 || waypoint[8] != 0 || broltest__net16(waypoint, 10) != node2Rtp || waypoint[12] != 22 ||
      broltest__net32(waypoint, 16) != rtpChannel || broltest__net32(waypoint, 24) != 55)
    return 4;
  const ExsimBytes ip = take(configureIpSig);
  if (ip.size() != 380 || broltest__net16(ip, 10) != node2Rtp || broltest__net32(ip, 12) != rtpChannel ||
      broltest__net16(ip, 16) != destUdp || broltest__net32(ip, 20) != srcIp || broltest__net16(ip, 24) != srcUdp ||
      broltest__net32(ip, 92) != 1 || std::string(reinterpret_cast<const char*>(ip.data()) + 98) != "DST-KEY")
    return 5;
  const ExsimBytes part = take(createTwoWaySig);
  if (part.size() != 56 || broltest__net32(part, 16) != 0x102 || broltest__net16(part, 20) != remotePort ||
      broltest__net32(part, 24) != 1 || broltest__net16(part, 28) != node2Rtp ||
      broltest__net32(part, 32) != rtpChannel)
    return 6;
  return 0;
}

class BrolRoutes : public BrolTwoNodesPlayingTest<nodeTwo> {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolTwoNodesTest::exchange();
    config.ports[brolCalls::isdnPort] = {3, 0};
    config.ports[localRtp] = {22, 0};
    config.ports[node2Rtp] = {22, peerNode};
    config.networkManager = false;
    return config;
  }
};

TEST_F(BrolRoutes, ATwoWayToAPortOfNode2IsCarriedByARouteWithAPartOnEachNode)
{
  RouteManagerPeerC routes({{5, {{routemanager__answer(route5())}}}});
  ASSERT_TRUE(routes.start());
  ASSERT_TRUE(linkUp());
  send(swi_, brolCalls::allocRequest(brolCalls::isdnPort, 1, 3));
  send(swi_, brolTwoNodes__allocRequest(1));
  // The switching process takes port B as the connection's first endpoint.
  send(swi_, brolCalls::command({createTwoWaySig, clientId, remotePort, 1, brolCalls::isdnPort, 1, 5, 0}));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(silent(brolCalls::failureSig, 500)) << "the connection was made";

  const std::vector<RouteBytes> queries = routes.queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(broltest__net16(queries[0], 8), 5u);
  EXPECT_EQ(broltest__net32(queries[0], 12), 0x100u);

  ExsimBytes dump = broltest__signal(brolCalls::dumpConnectionsSig, 32);
  broltest__put32(dump, 28, 0x100);
  const size_t before = exchange_->received("crMonSwitchProc", brolCalls::dumpSig).size();
  send(swi_, dump);
  EXPECT_TRUE(broltest__eventually([&] {
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", brolCalls::dumpSig);
    return got.size() > before &&
           std::string(reinterpret_cast<const char*>(got[before].data()) + 28)
                   .rfind("connection 00000100 : TwoWay         nodes:  2 endPoints:   2 wayPoints:   2", 0) == 0;
  })) << "one part here, one there, over the route's two waypoints";
}

}  // namespace
