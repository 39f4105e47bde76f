// Tone rhythms requests for another node: node 2 is a second kernel server
// linked over loopback, where a peer plays its switching process and takes the
// requests as they were sent here. A link comes up within seconds: the test
// servers' connect delay is short.

#include "support/brolToneRhythms.h"
#include "support/brolTwoNodes.h"

#include <sys/wait.h>

namespace broltonerhythms_slow_test {

using namespace brolToneRhythms;
using namespace brolTwoNodes;

const uint32_t country = 49;

// What node 2's switching process received; the exit status names the
// first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  config.useInThisProcess();
  RuvoLibEndpoint* swi = testpeers__open("crSwiContProc");
  if (swi == nullptr || !brolTwoNodes__createLink("nodeA", ownLinkPort)) return 2;
  int check = 3;
  for (uint32_t sigNo : {addSig, removeSig}) {
    const ExsimBytes got = brolTwoNodes__take(swi, sigNo, linkUpMs);
    if (got.size() != 16 + 3) return check;
    if (broltest__net16(got, 8) != peerNode || broltest__net32(got, 12) != country) return check + 1;
    if (std::string(reinterpret_cast<const char*>(got.data()) + 16) != "DE") return check + 2;
    check += 3;
  }
  return 0;
}

class BrolToneRhythmsRemote : public BrolToneRhythmsT<BrolTwoNodesTest> {
 protected:
  int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const override
  {
    return nodeTwo(config, ownLinkPort);
  }
};

TEST_F(BrolToneRhythmsRemote, ARequestForAnotherNodeGoesThereAsItIs)
{
  const std::string remote = std::string(peerNodeName) + "/crSwiContProc";
  ASSERT_NE(0u, testpeers__hunt(me_, remote.c_str(), linkUpMs));
  tracing();
  send(swi_, request(addSig, peerNode, country, "DE"));
  send(swi_, request(removeSig, peerNode, country, "DE"));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::vector<std::string> expected = {
      "CrSwiContC: Send tone rhythms command to nodeId: 2",
      "CrSwiContC: Send tone rhythms command to nodeId: 2",
  };
  EXPECT_EQ(notes(expected.size()), expected);
}

}  // namespace
