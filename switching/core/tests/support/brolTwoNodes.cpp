#include "brolTwoNodes.h"

#include <fstream>
#include <string>

using namespace brolTwoNodes;

namespace {
const uint32_t supervisionMs = 3000;

uint16_t linkPort(const TestPeerConfigC& config)
{
  std::ifstream file(config.workingDir() + "/config/SerLinxBindToPortNo.txt");
  int port = 0;
  file >> port;
  return static_cast<uint16_t>(port);
}
}  // namespace

bool brolTwoNodes__createLink(const char* linkName, uint16_t port)
{
  const std::string connectionName = std::string("to") + linkName;
  const std::string address = "127.0.0.1:" + std::to_string(port);
  ruvo__ConnectionParameters connection{{connectionName.c_str(), address.c_str(), "", ""}, {0, supervisionMs}};
  char* created = nullptr;
  if (ruvo__create_connection(2, &connection, &created) != 0 || created == nullptr) return false;
  const std::string connections = std::string(created) + std::string(1, '\0');
  ruvo__LinkParameters link{{linkName, "", "", connections.c_str()}};
  return ruvo__create_link(&link) == 0;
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
  const uint16_t ownLinkPort = linkPort(server_.config());
  node2_ = testpeers__forkChild([this, &peerConfig, ownLinkPort] { return playNode2(peerConfig, ownLinkPort); });
  BrolProgramTest::SetUp();
  ASSERT_TRUE(brolTwoNodes__createLink(peerNodeName, linkPort(peerConfig)));
  startBoth();
}

int BrolTwoNodesTest::node2Status()
{
  const int status = testpeers__waitChild(node2_, linkUpMs);
  node2_ = -1;
  return status;
}
