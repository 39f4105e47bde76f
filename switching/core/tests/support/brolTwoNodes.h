#pragma once
// Two nodes: the switching test program on the test's kernel server, and node
// 2, a second kernel server linked over loopback, where a forked peer plays its
// switching process. A link comes up within seconds: the test servers' connect
// delay is short.

#include "brolProgram.h"

#include <cstdint>
#include <sys/types.h>

namespace brolTwoNodes {
const char peerNodeName[] = "node2";
const uint16_t peerNode = 2;
// A port of node 2 in the system manager's table.
const uint16_t remotePort = 80;
const int linkUpMs = 90000;
// The link handler gives up its hunt for an unreachable process after 10 s.
const uint32_t huntLimitMs = 15000;
}  // namespace brolTwoNodes

// The calling thread's process configures a link of that name to the server
// at port; the link lives as long as that process.
bool brolTwoNodes__createLink(const char* linkName, uint16_t port);
// In node 2's child: its switching process opened on node 2's server and
// the link back to ownLinkPort configured; null when either failed.
RuvoLibEndpoint* brolTwoNodes__openSwitching(const TestPeerConfigC& config, uint16_t ownLinkPort);
// 0x6C01 for a channel of node 2's port (an ISDN port).
ExsimBytes brolTwoNodes__allocRequest(uint32_t channel);
// The next signal sigNo of the endpoint within limitMs (empty when none).
ExsimBytes brolTwoNodes__take(RuvoLibEndpoint* endpoint, uint32_t sigNo, uint32_t limitMs);

class BrolTwoNodesTest : public BrolProgramTest {
 protected:
  // Node 2's switching process, run in a child on node 2's server: it links
  // back to ownLinkPort and checks what it receives; the exit status names
  // the first check that failed.
  virtual int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const = 0;

  ExchangeSimConfigS exchange() const override;
  void SetUp() override;
  // Node 2's verdict, once it ended.
  int node2Status();
  // Node 2's switching process found over the link: hunts that give up
  // while the link comes up leave late answers behind, which later hunts
  // would take.
  bool linkUp();

  TestPeerServerC peerServer_;
  pid_t node2_ = -1;
};

// Node 2 played by a function of the test.
template <int (*play)(const TestPeerConfigC& config, uint16_t ownLinkPort)>
class BrolTwoNodesPlayingTest : public BrolTwoNodesTest {
 protected:
  int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort) const override
  {
    return play(config, ownLinkPort);
  }
};
