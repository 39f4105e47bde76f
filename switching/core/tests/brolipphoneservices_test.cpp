// Services of an IP phone whose media a route ties to an RTP endpoint of
// this node, in the switching test program with fake endpoints: the
// phone's DTMF receiver, started again by the phone's media set-up, still
// reports to the process that asked for it; a T.38 report on the RTP port
// names the phone's connection.

#include "support/brolCalls.h"

#include "routemanagerpeer.h"

#include <string>
#include <vector>

namespace brolipphoneservices_test {

using namespace brolCalls;

const uint32_t createTwoWaySig = 0x6C09, startReceiverSig = 0x6C28, yagEventSig = 0x6C53;
const uint32_t t38NoteSig = 0x6C3C, t38ReportSig = 0x6C3D, t38RegisterSig = 0x6C3E;
const uint32_t clientId = 0x10, rtpChannel = 3;
// The virtual IP-phone port and an RTP port of this node.
const uint16_t phonePort = 107, rtpPort = 50;
const uint16_t routeId = 1;

class BrolIpPhoneServices : public BrolCallsTest {
 protected:
  bool withDspManager() const override { return false; }
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    config.ports[phonePort] = {17, 0};
    config.ports[rtpPort] = {22, 0};
    config.networkManager = false;
    return config;
  }
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(routes_.start());
    startBoth();
  }
  void TearDown() override
  {
    routes_.stop();
    BrolCallsTest::TearDown();
  }

  static std::map<uint16_t, std::vector<RouteReplyS>> routeTable()
  {
    RouteAnswerS route;
    route.routeId = routeId;
    route.source = RouteSideS{phonePort, 1, 0x0A000001, 4000, 0, ""};
    route.destination = RouteSideS{rtpPort, rtpChannel, 0x0A000002, 5000, 0, ""};
    return {{routeId, {{routemanager__answer(route)}}}};
  }

  RouteManagerPeerC routes_{routeTable()};
};

// Reply process 1: the digits go to the sender of the request.
ExsimBytes startReceiver()
{
  ExsimBytes bytes = broltest__signal(startReceiverSig, 28);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, phonePort);
  broltest__putNet32(bytes, 12, 0);
  broltest__putNet32(bytes, 16, 1);
  return bytes;
}

ExsimBytes telephoneEvent()
{
  ExsimBytes bytes = broltest__signal(yagEventSig, 20);
  broltest__putNet16(bytes, 8, phonePort);
  broltest__putNet32(bytes, 12, 0);
  broltest__putNet32(bytes, 16, 5);
  return bytes;
}

std::vector<std::string> containing(const std::vector<std::string>& lines, const std::string& part)
{
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

TEST_F(BrolIpPhoneServices, AReceiverStartedAgainByTheMediaSetUpReportsToItsRequester)
{
  send(swi_, allocRequest(phonePort, 0, 17));
  send(swi_, allocRequest(isdnPort, 1, 3));
  barrier();
  const size_t from = aceLineCount();
  send(swi_, startReceiver());
  send(swi_, command({createTwoWaySig, clientId, phonePort, 0, isdnPort, 1, routeId, 0}));
  barrier();
  EXPECT_TRUE(silent(failureSig, 100));
  EXPECT_EQ(containing(aceLinesFrom(from), "startDtmfReceiver process=1").size(), 2u) << "started, then again";
  EXPECT_EQ(containing(aceLinesFrom(from), "new IPMediaSwitch pRef=50 ch=3").size(), 1u);

  send(swi_, telephoneEvent());
  barrier();
  const std::vector<std::string> events = containing(aceLinesFrom(from), "treatYagDetectedRFC4733Event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("replyTo=" + std::to_string(ctlAsSeenByBrol())), std::string::npos) << events[0];
}

TEST_F(BrolIpPhoneServices, AT38ReportOnThePhonesRtpPortNamesThePhonesConnection)
{
  send(swi_, broltest__signal(t38RegisterSig, 8));
  send(swi_, allocRequest(phonePort, 0, 17));
  send(swi_, allocRequest(isdnPort, 1, 3));
  send(swi_, command({createTwoWaySig, clientId, phonePort, 0, isdnPort, 1, routeId, 0}));
  barrier();
  ExsimBytes report = broltest__signal(t38ReportSig, 20);
  report[8] = 1;
  broltest__putNet16(report, 10, rtpPort);
  broltest__putNet32(report, 12, rtpChannel);
  report[16] = 1;
  send(swi_, report);
  const ExsimBytes note = receive(t38NoteSig);
  ASSERT_EQ(note.size(), 88u);
  EXPECT_EQ(broltest__net32(note, connIdAt), clientId);
}

}  // namespace
