// Services of IP phones whose routes end at RTP ports of node 2, a second
// kernel server linked over loopback where a peer plays its switching process:
// the phones' objects then stand for node 2's ports. A phone's DTMF receiver
// started before goes there again, a tone and a DTMF job go there too, but the
// virtual IP-phone port plays its tone here and a phone that sends telephone
// events runs its DTMF job here. A link comes up within seconds: the test
// servers' connect delay is short.

#include "support/brolCalls.h"
#include "support/brolTwoNodes.h"

#include "routemanagerpeer.h"

#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <string>

namespace brolremoteipservices_slow_test {

using namespace brolTwoNodes;

const uint32_t createTwoWaySig = 0x6C09, startToneSig = 0x6C1A, startReceiverSig = 0x6C28;
const uint32_t dtmfJobSig = 0x2B01, dtmfDoneSig = 0x2B03;
// The virtual IP-phone port, whose phones send telephone events here, and
// the SIP subscribers' port, whose phones do not.
const uint16_t phonePort = 107, sipPort = 108, isdnPort = 10;
const uint16_t phoneRoute = 5, sipRoute = 6;
const uint32_t phoneRtpChannel = 3, sipRtpChannel = 4, tone = 5;

ExsimBytes startTone(uint16_t port)
{
  ExsimBytes bytes = broltest__signal(startToneSig, 56);
  bytes[8] = 1;
  broltest__putNet16(bytes, 20, port);
  broltest__putNet32(bytes, 36, tone);
  return bytes;
}

// Reply process 1: the digits go to the requester.
ExsimBytes startReceiver(uint16_t port)
{
  ExsimBytes bytes = broltest__signal(startReceiverSig, 28);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, port);
  broltest__putNet32(bytes, 16, 1);
  return bytes;
}

// With confirmation, digits "12".
ExsimBytes dtmfJob(uint16_t port)
{
  ExsimBytes bytes = broltest__signal(dtmfJobSig, 32);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, port);
  broltest__putNet16(bytes, 12, port);
  bytes[20] = 1;
  memcpy(bytes.data() + 28, "12", 3);
  return bytes;
}

// Node 2 sees only what the SIP phone's object passes on; the exit status
// names the first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  auto take = [swi](uint32_t sigNo) { return brolTwoNodes__take(swi, sigNo, linkUpMs); };
  // The receiver reports with the port the master knows.
  const ExsimBytes receiver = take(startReceiverSig);
  if (receiver.size() != 28 || receiver[8] != 0 || broltest__net16(receiver, 10) != remotePort ||
      broltest__net32(receiver, 12) != sipRtpChannel || broltest__net32(receiver, 16) != 1 ||
      broltest__net16(receiver, 22) != sipPort || broltest__net32(receiver, 24) != 0)
    return 3;
  // The first tone and job here are the SIP phone's.
  const ExsimBytes toneAt2 = take(startToneSig);
  if (toneAt2.size() != 56 || toneAt2[8] != 0 || broltest__net16(toneAt2, 20) != remotePort ||
      broltest__net32(toneAt2, 24) != sipRtpChannel || broltest__net32(toneAt2, 36) != tone)
    return 4;
  const ExsimBytes job = take(dtmfJobSig);
  if (job.size() != 32 || job[8] != 0 || broltest__net16(job, 12) != remotePort ||
      broltest__net32(job, 16) != sipRtpChannel || broltest__net32(job, 24) == 0)
    return 5;
  return 0;
}

class BrolRemoteIpServices : public BrolTwoNodesPlayingTest<nodeTwo> {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolTwoNodesTest::exchange();
    config.ports[remotePort] = {22, peerNode};
    config.ports[phonePort] = {17, 0};
    config.ports[sipPort] = {20, 0};
    config.ports[isdnPort] = {3, 0};
    config.networkManager = false;
    return config;
  }
  void SetUp() override
  {
    BrolTwoNodesTest::SetUp();
    if (HasFatalFailure()) return;
    routes_ = std::make_unique<RouteManagerPeerC>(std::map<uint16_t, std::vector<RouteReplyS>>{
        route(phoneRoute, phonePort, phoneRtpChannel), route(sipRoute, sipPort, sipRtpChannel)});
    ASSERT_TRUE(routes_->start());
  }
  void TearDown() override
  {
    routes_.reset();
    BrolTwoNodesTest::TearDown();
  }
  static std::pair<const uint16_t, std::vector<RouteReplyS>> route(uint16_t id, uint16_t port, uint32_t rtpChannel)
  {
    RouteAnswerS answer;
    answer.routeId = id;
    answer.source = RouteSideS{port, 1, 0x0A000001, 4000, 0, ""};
    answer.destination = RouteSideS{remotePort, rtpChannel, 0x0A000002, 5000, 0, ""};
    return {id, {{routemanager__answer(answer)}}};
  }
  void barrier()
  {
    send(swi_, broltest__signal(brolCalls::statisticsSig, 8));
    ASSERT_EQ(receive(brolCalls::statisticsSig).size(), 24u);
  }
  size_t count(const std::string& part) const
  {
    const std::string out = program_.out();
    size_t n = 0;
    for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
    return n;
  }

  std::unique_ptr<RouteManagerPeerC> routes_;
};

TEST_F(BrolRemoteIpServices, APhonesServicesGoToTheNodeOfItsMediaButWhatThePhoneDoesItself)
{
  ASSERT_TRUE(linkUp());
  fakeAce("port 107 tel=1");
  send(swi_, brolCalls::allocRequest(phonePort, 0, 17));
  send(swi_, brolCalls::allocRequest(sipPort, 0, 20));
  send(swi_, brolCalls::allocRequest(isdnPort, 1, 3));
  send(swi_, brolCalls::allocRequest(isdnPort, 2, 3));
  send(swi_, startReceiver(sipPort));
  send(swi_, brolCalls::command({createTwoWaySig, 0x10, phonePort, 0, isdnPort, 1, phoneRoute, 0}));
  send(swi_, brolCalls::command({createTwoWaySig, 0x11, sipPort, 0, isdnPort, 2, sipRoute, 0}));
  barrier();

  struct CaseS {
    const char* what;
    uint16_t port;
    size_t tonesHere;
    bool doneHere;
  } const cases[] = {
      {"virtual IP-phone port, telephone events", phonePort, 1, true},
      {"SIP phone", sipPort, 0, false},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t tones = count("startTone tone=5"), signs = count("startDtmfSign sign=");
    send(swi_, startTone(c.port));
    send(swi_, dtmfJob(c.port));
    barrier();
    EXPECT_EQ(count("startTone tone=5") - tones, c.tonesHere);
    const ExsimBytes done = receive(dtmfDoneSig, c.doneHere ? brolTestPatienceMs : 500);
    if (c.doneHere) {
      ASSERT_EQ(done.size(), 32u);
      EXPECT_EQ(broltest__net16(done, 8), c.port);
      EXPECT_EQ(broltest__net16(done, 12), c.port);
    } else {
      EXPECT_TRUE(done.empty());
    }
    EXPECT_EQ(count("startDtmfSign sign=") - signs, c.doneHere ? 2u : 0u) << "both digits played here";
  }
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
