#include "brolTwoNodes.h"

#include <string>

using namespace brolTwoNodes;

namespace {
const uint32_t supervisionMs = 3000;
}  // namespace

bool brolTwoNodes__createLink(const char* linkName, uint16_t port)
{
  return testpeers__createLink(linkName, port, supervisionMs);
}

RuvoLibEndpoint* brolTwoNodes__openSwitching(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  config.useInThisProcess();
  RuvoLibEndpoint* swi = testpeers__open("crSwiContProc");
  if (swi == nullptr || !brolTwoNodes__createLink("nodeA", ownLinkPort)) return nullptr;
  return swi;
}

ExsimBytes brolTwoNodes__allocRequest(uint32_t channel)
{
  ExsimBytes bytes = broltest__signal(0x6C01, 48);
  broltest__putNet16(bytes, 10, remotePort);
  bytes[12] = 3;
  broltest__putNet32(bytes, 16, channel);
  broltest__putNet32(bytes, 24, 55);
  return bytes;
}

ExsimBytes brolTwoNodes__take(RuvoLibEndpoint* endpoint, uint32_t sigNo, uint32_t limitMs)
{
  ExsimBytes bytes;
  void* sig = testpeers__waitSignal(endpoint, sigNo, limitMs);
  if (sig == nullptr) return bytes;
  bytes.assign(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + ruvo__sigsize(endpoint, &sig));
  testpeers__free(endpoint, sig);
  return bytes;
}

ExchangeSimConfigS BrolTwoNodesTest::exchange() const
{
  ExchangeSimConfigS config;
  config.ports = {{remotePort, {3, peerNode}}};
  config.peerNode = peerNode;
  config.peerNodeName = peerNodeName;
  return config;
}

void BrolTwoNodesTest::SetUp()
{
  ASSERT_TRUE(peerServer_.start()) << peerServer_.output();
  const TestPeerConfigC& peerConfig = peerServer_.config();
  const uint16_t ownLinkPort = server_.config().linkPort();
  node2_ = testpeers__forkChild([this, &peerConfig, ownLinkPort] { return playNode2(peerConfig, ownLinkPort); });
  BrolProgramTest::SetUp();
  ASSERT_TRUE(brolTwoNodes__createLink(peerNodeName, peerConfig.linkPort()));
  startBoth();
}

int BrolTwoNodesTest::node2Status()
{
  const int status = testpeers__waitChild(node2_, linkUpMs);
  node2_ = -1;
  return status;
}

bool BrolTwoNodesTest::linkUp()
{
  const std::string remote = std::string(peerNodeName) + "/crSwiContProc";
  return testpeers__hunt(me_, remote.c_str(), linkUpMs) != 0;
}
