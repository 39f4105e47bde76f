// Connections whose ports lie on node 2, a second kernel server linked over
// loopback where a peer plays its switching process: the parts are built,
// deleted and rebuilt there by command, and mute goes there too. A link comes
// up within seconds: the test servers' connect delay is short.

#include "support/brolTwoNodes.h"

#include <sys/wait.h>

namespace brolremoteconnections_slow_test {

using namespace brolTwoNodes;

const uint32_t allocSig = 0x6C01;
const uint32_t failureSig = 0x6C25;
const uint32_t createTwoWaySig = 0x6C09;
const uint32_t deleteSig = 0x6C0F;
const uint32_t holdSig = 0x6C14;
const uint32_t retrieveSig = 0x6C16;
const uint32_t startMuteSig = 0x6C23;
const uint32_t clientId = 0x77;

ExsimBytes command(uint32_t sigNo, uint16_t portA, uint32_t channelA, uint16_t portB, uint32_t channelB)
{
  ExsimBytes bytes = broltest__signal(sigNo, 56);
  broltest__putNet32(bytes, 12, clientId);
  broltest__putNet32(bytes, 16, clientId);
  broltest__putNet16(bytes, 20, portA);
  broltest__putNet32(bytes, 24, channelA);
  broltest__putNet16(bytes, 28, portB);
  broltest__putNet32(bytes, 32, channelB);
  return bytes;
}

// A part command: the part's id and both ports (B first for two way).
bool isPart(const ExsimBytes& got, uint32_t partId, uint32_t channelA, uint32_t channelB)
{
  return got.size() == 56 && got[8] == 0 && broltest__net32(got, 16) == partId &&
         broltest__net16(got, 20) == (channelA != 0 ? remotePort : 0) && broltest__net32(got, 24) == channelA &&
         broltest__net16(got, 28) == (channelB != 0 ? remotePort : 0) && broltest__net32(got, 32) == channelB &&
         broltest__net16(got, 44) == 0 && broltest__net16(got, 46) == 0;
}

// What node 2's switching process received, checked there: the exit status
// names the first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  config.useInThisProcess();
  RuvoLibEndpoint* swi = testpeers__open("crSwiContProc");
  if (swi == nullptr || !brolTwoNodes__createLink("nodeA", ownLinkPort)) return 2;
  auto take = [swi](uint32_t sigNo, uint32_t limitMs) { return brolTwoNodes__take(swi, sigNo, limitMs); };
  if (take(allocSig, linkUpMs).empty() || take(allocSig, linkUpMs).empty()) return 3;
  const uint32_t partId = 0x101;
  if (!isPart(take(createTwoWaySig, linkUpMs), partId, 2, 1)) return 4;
  if (!isPart(take(deleteSig, linkUpMs), partId, 0, 0)) return 5;
  if (!isPart(take(createTwoWaySig, linkUpMs), partId, 2, 1)) return 6;
  const ExsimBytes mute = take(startMuteSig, linkUpMs);
  if (mute.size() != 16 || mute[8] != 0 || broltest__net16(mute, 10) != remotePort || broltest__net32(mute, 12) != 1)
    return 7;
  if (!isPart(take(deleteSig, linkUpMs), partId, 0, 0)) return 8;
  return 0;
}

class BrolRemoteConnections : public BrolTwoNodesTest {
 protected:
  int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const override
  {
    return nodeTwo(config, ownLinkPort);
  }
};

TEST_F(BrolRemoteConnections, PartsOnAnotherNodeAreBuiltThereByCommand)
{
  ASSERT_TRUE(linkUp());
  send(swi_, brolTwoNodes__allocRequest(1));
  send(swi_, brolTwoNodes__allocRequest(2));
  send(swi_, command(createTwoWaySig, remotePort, 1, remotePort, 2));
  send(swi_, command(holdSig, 0, 0xFFFF, 0, 0));
  send(swi_, command(retrieveSig, 0, 0, 0, 0));
  ExsimBytes mute = broltest__signal(startMuteSig, 16);
  broltest__putNet16(mute, 10, remotePort);
  broltest__putNet32(mute, 12, 1);
  send(swi_, mute);
  send(swi_, command(deleteSig, 0, 0, 0, 0));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(silent(failureSig, 500)) << "all of it succeeded";

  // Node 2's switching process is gone: the part cannot be built there.
  send(swi_, command(createTwoWaySig, remotePort, 1, remotePort, 2));
  const ExsimBytes answer = receive(failureSig, huntLimitMs);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, 8), 43u);
  EXPECT_EQ(broltest__net32(answer, 12), 8u);
  EXPECT_EQ(broltest__net32(answer, 28), clientId);
  EXPECT_EQ(broltest__net16(answer, 76), 0u) << "answers carry the local node";
  ExsimBytes dump = broltest__signal(0x6E07, 32);
  broltest__put32(dump, 28, 0x200);
  const size_t before = exchange_->received("crMonSwitchProc", 0x6E0A).size();
  send(swi_, dump);
  EXPECT_TRUE(broltest__eventually([&] {
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", 0x6E0A);
    return got.size() > before && std::string(reinterpret_cast<const char*>(got[before].data()) + 28) ==
                                      "connection 00000200 : Closed         nodes:  1 endPoints:   2 wayPoints:   0";
  })) << "the part was removed again";
}

}  // namespace
