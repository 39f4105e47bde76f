// Analog-line services for a switch object of another node: the FSK
// demodulator, the FSK modulator and the alert signal go to node 2's switching
// process (the modulator and the alert naming their origin), the modulator's
// completion coming back from there reaches the origin, and the congestion-tone
// detector is refused. Node 2 is a second kernel server linked over loopback,
// where a peer plays its switching process; a link comes up within seconds: the
// test servers' connect delay is short.

#include "support/brolTwoNodes.h"

#include <sys/wait.h>

#include <string>

namespace brolanalogremote_slow_test {

using namespace brolTwoNodes;

const uint32_t allocSig = 0x6C01;
const uint32_t failureSig = 0x6C25;
const uint32_t demodulatorSig = 0x6C2F, modulatorSig = 0x6C30, modulatorDoneSig = 0x6C31, alertSig = 0x6C32;
const uint32_t congestionSig = 0x6C3A;
const uint32_t channel = 1;
const uint32_t reference = 0x7711;
const std::string text = "CLIP";

// The head of the analog services' records: the flag byte set as call
// control sends it, the port and channel, start, container flag clear.
ExsimBytes service(uint32_t sigNo, size_t size)
{
  ExsimBytes bytes = broltest__signal(sigNo, size);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, remotePort);
  broltest__putNet32(bytes, 12, channel);
  bytes[16] = 1;
  return bytes;
}

ExsimBytes modulatorRequest()
{
  ExsimBytes bytes = service(modulatorSig, 32 + text.size() + 1);
  broltest__putNet32(bytes, 20, reference);
  broltest__putNet32(bytes, 24, 1);
  bytes[29] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + 30);
  return bytes;
}

bool passedOn(const ExsimBytes& bytes, size_t size)
{
  return bytes.size() == size && bytes[8] == 0 && broltest__net16(bytes, 10) == remotePort &&
         broltest__net32(bytes, 12) == channel && bytes[16] == 1;
}

// Node 2's switching process: it checks what it receives and answers the
// modulator's request as its endpoint would; the exit status names the
// first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  auto take = [swi](uint32_t sigNo, uint32_t limitMs) { return brolTwoNodes__take(swi, sigNo, limitMs); };
  if (take(allocSig, linkUpMs).empty()) return 3;
  if (!passedOn(take(demodulatorSig, linkUpMs), 28)) return 4;
  const ExsimBytes modulator = take(modulatorSig, linkUpMs);
  if (!passedOn(modulator, 32 + text.size() + 1)) return 5;
  const uint32_t origin = broltest__net32(modulator, 20);
  if (origin == 0 || origin == reference) return 6;  // the origin in place of the reference
  if (std::string(reinterpret_cast<const char*>(modulator.data()) + 30, modulator[29]) != text) return 7;
  const ExsimBytes alert = take(alertSig, linkUpMs);
  if (alert.size() != 24 || alert[8] != 0 || broltest__net32(alert, 20) != origin) return 8;
  if (!take(congestionSig, 2000).empty()) return 9;
  // The completion goes to the switching process that passed the request
  // on, with the origin where the endpoint keeps the request's reference.
  const uint32_t master = testpeers__hunt(swi, "nodeA/crSwiContProc", linkUpMs);
  if (master == 0) return 10;
  ExsimBytes done(20, 0);
  broltest__putNet16(done, 4, remotePort);
  broltest__putNet32(done, 8, channel);
  broltest__putNet32(done, 12, origin);
  done[16] = 1;
  if (testpeers__send(swi, master, modulatorDoneSig, 24, done) != 0) return 11;
  return 0;
}

class BrolAnalogRemote : public BrolTwoNodesTest {
 protected:
  int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const override
  {
    return nodeTwo(config, ownLinkPort);
  }
};

TEST_F(BrolAnalogRemote, ServicesOfAnotherNodesLineGoThereAndTheirCompletionComesBack)
{
  ASSERT_TRUE(linkUp());
  const uint32_t ctl = ctlAsSeenByBrol();
  send(swi_, brolTwoNodes__allocRequest(channel));
  send(swi_, service(demodulatorSig, 28));
  send(swi_, modulatorRequest());
  ExsimBytes alert = service(alertSig, 24);
  broltest__putNet32(alert, 20, 0x99);
  send(swi_, alert);
  ExsimBytes congestion = service(congestionSig, 28);
  send(swi_, congestion);
  const ExsimBytes refused = receive(failureSig, huntLimitMs);
  ASSERT_EQ(refused.size(), 88u) << "the congestion-tone detector stays on its own node";
  EXPECT_EQ(broltest__net32(refused, 12), 51u);

  const ExsimBytes done = receive(modulatorDoneSig, linkUpMs);
  ASSERT_EQ(done.size(), 24u);
  EXPECT_EQ(broltest__net16(done, 8), remotePort);
  EXPECT_EQ(broltest__net32(done, 16), ctl) << "the origin it was forwarded to";
  EXPECT_EQ(done[20], 1);
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(silent(failureSig, 500)) << "the passed-on requests are not answered here";
}

}  // namespace
