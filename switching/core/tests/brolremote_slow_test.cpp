// Switch objects of a port on another node: node 2 is a second kernel server
// linked over loopback, where a peer plays its switching process. A link comes
// up within seconds: the test servers' connect delay is short.

#include "support/brolTwoNodes.h"

#include <sys/wait.h>

namespace brolremote_slow_test {

using namespace brolTwoNodes;

const uint32_t allocSig = 0x6C01;
const uint32_t shareSig = 0x6C02;
const uint32_t freeSig = 0x6C03;
const uint32_t failureSig = 0x6C25;
const uint32_t dumpObjectsSig = 0x6E09;
const uint32_t dumpSig = 0x6E0A;

ExsimBytes allocRequest(uint32_t channel, const std::string& name)
{
  ExsimBytes bytes = broltest__signal(allocSig, 48 + (name.empty() ? 0 : name.size() + 1));
  broltest__putNet16(bytes, 10, remotePort);
  bytes[12] = 3;
  broltest__putNet32(bytes, 16, channel);
  broltest__putNet32(bytes, 24, 55);
  std::copy(name.begin(), name.end(), bytes.begin() + 44);
  return bytes;
}

ExsimBytes objectRequest(uint32_t sigNo, uint32_t channel)
{
  ExsimBytes bytes = broltest__signal(sigNo, 24);
  broltest__putNet16(bytes, 10, remotePort);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet16(bytes, 16, remotePort);
  broltest__putNet32(bytes, 20, channel);
  return bytes;
}

// What node 2's switching process received, checked there: the exit status
// names the first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  config.useInThisProcess();
  RuvoLibEndpoint* swi = testpeers__open("crSwiContProc");
  if (swi == nullptr || !brolTwoNodes__createLink("nodeA", ownLinkPort)) return 2;
  auto take = [swi](uint32_t sigNo, uint32_t limitMs) { return brolTwoNodes__take(swi, sigNo, limitMs); };
  const ExsimBytes named = take(allocSig, linkUpMs);
  if (named.size() != 48 + 7) return 3;
  if (named[8] != 0 || broltest__net16(named, 10) != remotePort || named[12] != 3 ||
      broltest__net32(named, 16) != 1 || std::string(reinterpret_cast<const char*>(named.data()) + 44) != "trunkA")
    return 4;
  const ExsimBytes plain = take(allocSig, linkUpMs);
  if (plain.size() != 48 || plain[44] != 0 || broltest__net32(plain, 16) != 2) return 5;
  const ExsimBytes freed = take(freeSig, linkUpMs);
  if (freed.size() != 24 || freed[8] != 0 || broltest__net16(freed, 10) != remotePort ||
      broltest__net32(freed, 12) != 1)
    return 6;
  if (!take(freeSig, 2000).empty()) return 7;
  return 0;
}

class BrolRemote : public BrolTwoNodesTest {
 protected:
  int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const override
  {
    return nodeTwo(config, ownLinkPort);
  }
};

TEST_F(BrolRemote, ObjectsOfAnotherNodeAreAllocatedAndFreedThere)
{
  ASSERT_TRUE(linkUp());
  send(swi_, allocRequest(1, "trunkA"));
  send(swi_, allocRequest(2, ""));
  send(swi_, objectRequest(shareSig, 1));
  send(swi_, objectRequest(freeSig, 1));
  send(swi_, objectRequest(freeSig, 1));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(silent(failureSig, 500)) << "all of it succeeded";

  // Node 2's switching process is gone: the free is refused there, done here.
  send(swi_, objectRequest(freeSig, 2));
  const ExsimBytes answer = receive(failureSig, huntLimitMs);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, 8), 43u);
  EXPECT_EQ(broltest__net32(answer, 12), 2u);
  const size_t before = exchange_->received("crMonSwitchProc", dumpSig).size();
  ExsimBytes dump = broltest__signal(dumpObjectsSig, 32);
  broltest__put32(dump, 28, 0xFFFF);
  send(swi_, dump);
  EXPECT_TRUE(broltest__eventually([&] {
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", dumpSig);
    return got.size() > before && std::string(reinterpret_cast<const char*>(got[before].data()) + 28) ==
                                      "0 objects found";
  }));
}

}  // namespace
