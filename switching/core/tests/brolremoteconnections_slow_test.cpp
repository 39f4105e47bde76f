// Connections whose ports lie on node 2, a second kernel server linked over
// loopback where a peer plays its switching process: the parts are built,
// deleted and rebuilt there by command, and mute goes there too. A link
// comes up only after the server's random connect delay of 5 to 38 seconds.

#include "support/brolProgram.h"

#include <fstream>
#include <sys/wait.h>

namespace {

const uint32_t allocSig = 0x6C01;
const uint32_t failureSig = 0x6C25;
const uint32_t createTwoWaySig = 0x6C09;
const uint32_t deleteSig = 0x6C0F;
const uint32_t holdSig = 0x6C14;
const uint32_t retrieveSig = 0x6C16;
const uint32_t startMuteSig = 0x6C23;
const char peerNodeName[] = "node2";
const uint16_t peerNode = 2;
const uint16_t remotePort = 80;
const uint32_t clientId = 0x77;
const int linkUpMs = 90000;
const uint32_t supervisionMs = 3000;
// The link handler gives up its hunt for an unreachable process after 10 s.
const uint32_t huntLimitMs = 15000;

uint16_t linkPort(const TestPeerConfigC& config)
{
  std::ifstream file(config.workingDir() + "/config/SerLinxBindToPortNo.txt");
  int port = 0;
  file >> port;
  return static_cast<uint16_t>(port);
}

bool createLink(const char* linkName, uint16_t port)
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

ExsimBytes allocRequest(uint32_t channel)
{
  ExsimBytes bytes = broltest__signal(allocSig, 48);
  broltest__putNet16(bytes, 10, remotePort);
  bytes[12] = 3;
  broltest__putNet32(bytes, 16, channel);
  broltest__putNet32(bytes, 24, 55);
  return bytes;
}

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
int playNode2(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  config.useInThisProcess();
  RuvoLibEndpoint* swi = testpeers__open("crSwiContProc");
  if (swi == nullptr || !createLink("nodeA", ownLinkPort)) return 2;
  auto take = [swi](uint32_t sigNo, uint32_t limitMs) {
    ExsimBytes bytes;
    void* sig = testpeers__waitSignal(swi, sigNo, limitMs);
    if (sig == nullptr) return bytes;
    bytes.assign(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + ruvo__sigsize(swi, &sig));
    testpeers__free(swi, sig);
    return bytes;
  };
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

class BrolRemoteConnections : public BrolProgramTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config;
    config.ports = {{remotePort, {3, peerNode}}};
    config.peerNode = peerNode;
    config.peerNodeName = peerNodeName;
    return config;
  }

  void SetUp() override
  {
    ASSERT_TRUE(peerServer_.start()) << peerServer_.output();
    const TestPeerConfigC& peerConfig = peerServer_.config();
    const uint16_t ownLinkPort = linkPort(server_.config());
    node2_ = testpeers__forkChild([&peerConfig, ownLinkPort] { return playNode2(peerConfig, ownLinkPort); });
    BrolProgramTest::SetUp();
    ASSERT_TRUE(createLink(peerNodeName, linkPort(peerConfig)));
    startBoth();
  }

  TestPeerServerC peerServer_;
  pid_t node2_ = -1;
};

TEST_F(BrolRemoteConnections, PartsOnAnotherNodeAreBuiltThereByCommand)
{
  const std::string remote = std::string(peerNodeName) + "/crSwiContProc";
  ASSERT_NE(0u, testpeers__hunt(me_, remote.c_str(), linkUpMs));
  send(swi_, allocRequest(1));
  send(swi_, allocRequest(2));
  send(swi_, command(createTwoWaySig, remotePort, 1, remotePort, 2));
  send(swi_, command(holdSig, 0, 0xFFFF, 0, 0));
  send(swi_, command(retrieveSig, 0, 0, 0, 0));
  ExsimBytes mute = broltest__signal(startMuteSig, 16);
  broltest__putNet16(mute, 10, remotePort);
  broltest__putNet32(mute, 12, 1);
  send(swi_, mute);
  send(swi_, command(deleteSig, 0, 0, 0, 0));
  const int status = testpeers__waitChild(node2_, linkUpMs);
  node2_ = -1;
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
