// An IP phone whose route ends at an RTP port of node 2: node 2's switching
// process, played by a peer on a second kernel server linked over loopback, is
// told to make the RTP object and to configure its IP. A link comes up within
// seconds: the test servers' connect delay is short.

#include "support/brolCalls.h"
#include "support/brolTwoNodes.h"

#include "routemanagerpeer.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace brolipphones_slow_test {

using namespace brolTwoNodes;

const uint32_t allocSig = 0x6C01, configureIpSig = 0x6C05, createTwoWaySig = 0x6C09, statisticsSig = 0x6C52,
               peerDetailsSig = 0x6C2A, bChannelInfoSig = 0x6C04;
const uint16_t phonePort = 107, isdnPort = 10;
const uint16_t routeId = 5;
const uint32_t rtpChannel = 3;

std::string text(const ExsimBytes& bytes, size_t at) { return std::string(reinterpret_cast<const char*>(&bytes[at])); }

// Node 2 checks the two commands in their order; the exit status names the
// first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  config.useInThisProcess();
  RuvoLibEndpoint* swi = testpeers__open("crSwiContProc");
  if (swi == nullptr || !brolTwoNodes__createLink("nodeA", ownLinkPort)) return 2;
  const ExsimBytes alloc = brolTwoNodes__take(swi, allocSig, linkUpMs);
  if (alloc.size() != 48 || alloc[8] != 0 || broltest__net16(alloc, 10) != remotePort || alloc[12] != 22 ||
      broltest__net32(alloc, 16) != rtpChannel || broltest__net32(alloc, 24) != 55 || alloc[44] != 0)
    return 3;
  const ExsimBytes ip = brolTwoNodes__take(swi, configureIpSig, 5000);
  if (ip.size() != 380 || ip[8] != 0 || broltest__net16(ip, 10) != remotePort ||
      broltest__net32(ip, 12) != rtpChannel)
    return 4;
  if (broltest__net16(ip, 16) != 5000 || broltest__net32(ip, 20) != 0x0A000001 || broltest__net16(ip, 24) != 4000)
    return 5;
  if (broltest__net32(ip, 92) != 2 || ip[96] != 1 || text(ip, 98) != "rtpKey" || text(ip, 238) != "phoneKey")
    return 6;
  return 0;
}

class BrolIpPhoneOnTwoNodes : public BrolTwoNodesTest {
 protected:
  int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const override
  {
    return nodeTwo(config, ownLinkPort);
  }
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolTwoNodesTest::exchange();
    config.ports[remotePort] = {22, peerNode};
    config.ports[phonePort] = {17, 0};
    config.ports[isdnPort] = {3, 0};
    config.networkManager = false;
    return config;
  }
  void SetUp() override
  {
    BrolTwoNodesTest::SetUp();
    if (HasFatalFailure()) return;
    RouteAnswerS route;
    route.routeId = routeId;
    route.source = RouteSideS{phonePort, 1, 0x0A000001, 4000, 0, "phoneKey"};
    route.destination = RouteSideS{remotePort, rtpChannel, 0x0A000002, 5000, 0, "rtpKey"};
    routes_ = std::make_unique<RouteManagerPeerC>(
        std::map<uint16_t, std::vector<RouteReplyS>>{{routeId, {{routemanager__answer(route)}}}});
    ASSERT_TRUE(routes_->start());
  }
  void TearDown() override
  {
    routes_.reset();
    BrolTwoNodesTest::TearDown();
  }

  std::unique_ptr<RouteManagerPeerC> routes_;
};

TEST_F(BrolIpPhoneOnTwoNodes, ThePeerNodeMakesTheRtpObjectAndConfiguresIt)
{
  ASSERT_TRUE(linkUp());
  send(swi_, brolCalls::allocRequest(phonePort, 0, 17));
  send(swi_, brolCalls::allocRequest(isdnPort, 1, 3));
  send(swi_, brolCalls::command({createTwoWaySig, 0x10, phonePort, 0, isdnPort, 1, routeId, 0}));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  send(swi_, broltest__signal(statisticsSig, 8));
  EXPECT_EQ(receive(statisticsSig).size(), 24u);
  // The phone's route was asked first; the connection across the nodes
  // asks its own after it.
  const std::vector<RouteBytes> queries = routes_->queries();
  ASSERT_FALSE(queries.empty());
  EXPECT_EQ(broltest__net16(queries[0], 8), routeId);
}

// IP details for an object of node 2 and peer details for a port of node 2
// with no object here: each request is passed on to node 2 whole, with the
// sender's flag cleared and the object's own port and channel. B-channel
// information for a DECT handset of node 2 goes there too.
const uint16_t peerPort = 81;
const uint32_t objectChannel = 4;
const uint16_t handsets = 4094, handset = 12, baseStation = 83;
const uint32_t switchOver = 2, baseChannel = 3;

// A handset on a base station of node 2 (its port at 36, channel at 40).
ExsimBytes handsetAlloc()
{
  ExsimBytes bytes = brolCalls::allocRequest(handsets, handset, 6);
  broltest__putNet16(bytes, 28, handset);
  broltest__putNet16(bytes, 36, baseStation);
  broltest__putNet32(bytes, 40, baseChannel);
  return bytes;
}

ExsimBytes bChannelInfo()
{
  ExsimBytes bytes = broltest__signal(bChannelInfoSig, 32);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, handset);
  broltest__putNet32(bytes, 12, switchOver);
  broltest__putNet16(bytes, 16, baseStation);
  broltest__putNet32(bytes, 20, baseChannel);
  return bytes;
}

ExsimBytes ipDetails(uint32_t sigNo, size_t size, uint16_t portRef, uint32_t channel)
{
  ExsimBytes bytes = broltest__signal(sigNo, size);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  for (size_t at = 16; at < size; ++at) bytes[at] = static_cast<uint8_t>(at);
  // The crypto texts end within their fields.
  const size_t texts = sigNo == configureIpSig ? 98 : 104;
  bytes[texts + 139] = 0;
  bytes[texts + 279] = 0;
  return bytes;
}

// The bytes from 16 on as sent.
bool sameDetails(const ExsimBytes& got, const ExsimBytes& sent)
{
  return got.size() == sent.size() && std::equal(sent.begin() + 16, sent.end(), got.begin() + 16);
}

int nodeTwoForIpDetails(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  const ExsimBytes alloc = brolTwoNodes__take(swi, allocSig, linkUpMs);
  if (alloc.size() != 48 || broltest__net16(alloc, 10) != remotePort) return 3;
  const ExsimBytes handsetAlloc = brolTwoNodes__take(swi, allocSig, 5000);
  if (handsetAlloc.size() != 48 || broltest__net16(handsetAlloc, 10) != handsets) return 8;
  const ExsimBytes ip = brolTwoNodes__take(swi, configureIpSig, 5000);
  if (ip.size() != 380 || ip[8] != 0 || broltest__net16(ip, 10) != remotePort ||
      broltest__net32(ip, 12) != objectChannel)
    return 4;
  if (!sameDetails(ip, ipDetails(configureIpSig, 380, remotePort, objectChannel))) return 5;
  const ExsimBytes details = brolTwoNodes__take(swi, peerDetailsSig, 5000);
  if (details.size() != 392 || details[8] != 0 || broltest__net16(details, 10) != peerPort ||
      broltest__net32(details, 12) != 9)
    return 6;
  if (!sameDetails(details, ipDetails(peerDetailsSig, 392, peerPort, 9))) return 7;
  const ExsimBytes info = brolTwoNodes__take(swi, bChannelInfoSig, 5000);
  if (info.size() != 32 || info[8] != 0 || broltest__net16(info, 10) != handset ||
      broltest__net32(info, 12) != switchOver || broltest__net16(info, 16) != baseStation ||
      broltest__net32(info, 20) != baseChannel)
    return 9;
  return 0;
}

class BrolIpDetailsOnTwoNodes : public BrolTwoNodesPlayingTest<nodeTwoForIpDetails> {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolTwoNodesTest::exchange();
    config.ports[peerPort] = {22, peerNode};
    config.ports[baseStation] = {12, peerNode};
    return config;
  }
};

TEST_F(BrolIpDetailsOnTwoNodes, AreSentOnToTheNodeOfTheirObjectOrPort)
{
  ASSERT_TRUE(linkUp());
  send(swi_, brolTwoNodes__allocRequest(objectChannel));
  send(swi_, handsetAlloc());
  send(swi_, bChannelInfo());
  send(swi_, ipDetails(configureIpSig, 380, remotePort, objectChannel));
  send(swi_, ipDetails(peerDetailsSig, 392, peerPort, 9));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(silent(brolCalls::failureSig, 300)) << "nothing failed";
}

}  // namespace
