// Music-on-hold settings for another node, sent on by the master to that node's
// switching process: node 2 is a second kernel server linked over loopback,
// where a peer plays its switching process. A link comes up within seconds: the
// test servers' connect delay is short.

#include "support/brolTwoNodes.h"

#include <cstring>
#include <sys/wait.h>

namespace brolmusiconhold_slow_test {

using namespace brolTwoNodes;

const uint32_t settingsSig = 0x6C2B;
const uint32_t fileNameSig = 0x6C2C;
const uint32_t ipPhonesSig = 0x6C2D;
const uint32_t statisticsSig = 0x6C52;
const uint32_t nodeStateSig = 0x0C14;
const char longName[] = "/home/orbalin/voice/music/hold.wav";

ExsimBytes request(uint32_t sigNo, size_t size, uint16_t node)
{
  ExsimBytes bytes = broltest__signal(sigNo, size);
  broltest__putNet16(bytes, 10, node);
  return bytes;
}

ExsimBytes settings(uint8_t source, uint8_t volume)
{
  ExsimBytes bytes = request(settingsSig, 16, peerNode);
  bytes[12] = source;
  bytes[13] = volume;
  return bytes;
}

ExsimBytes fileName(const std::string& name)
{
  ExsimBytes bytes = request(fileNameSig, 17 + name.size(), peerNode);
  memcpy(bytes.data() + 12, name.c_str(), name.size() + 1);
  return bytes;
}

ExsimBytes ipPhones(bool on)
{
  ExsimBytes bytes = request(ipPhonesSig, 16, peerNode);
  bytes[12] = on ? 1 : 0;
  return bytes;
}

// What node 2's switching process received, checked there: the exit status
// names the first check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  auto take = [swi](uint32_t sigNo, uint32_t limitMs) { return brolTwoNodes__take(swi, sigNo, limitMs); };
  auto fromMaster = [](const ExsimBytes& got, size_t size) {
    return got.size() == size && got[8] == 0 && broltest__net16(got, 10) == peerNode;
  };
  const ExsimBytes music = take(settingsSig, linkUpMs);
  if (!fromMaster(music, 16) || music[12] != 2 || music[13] != 9) return 3;
  const ExsimBytes name = take(fileNameSig, linkUpMs);
  if (!fromMaster(name, 17 + strlen(longName)) || std::string(reinterpret_cast<const char*>(name.data()) + 12) != longName)
    return 4;
  const ExsimBytes phones = take(ipPhonesSig, linkUpMs);
  if (!fromMaster(phones, 16) || phones[12] != 0) return 5;
  // Once node 2 counts as inactive nothing more comes, though this process
  // is still there.
  if (!take(settingsSig, 3000).empty() || !take(fileNameSig, 100).empty() || !take(ipPhonesSig, 100).empty())
    return 6;
  return 0;
}

using BrolRemoteMusicOnHold = BrolTwoNodesPlayingTest<nodeTwo>;

TEST_F(BrolRemoteMusicOnHold, SettingsReachTheOtherNodeAndAFailedSendIsReported)
{
  ASSERT_TRUE(linkUp());
  send(swi_, settings(2, 9));
  send(swi_, fileName(longName));
  send(swi_, ipPhones(false));

  // Node supervision tells that node 2 is inactive: the process is still
  // found, but the send fails.
  ExsimBytes inactive = broltest__signal(nodeStateSig, 16);
  memcpy(inactive.data() + 8, &peerNode, 2);
  inactive[10] = 0;
  send(swi_, inactive);
  send(swi_, settings(3, 4));
  send(swi_, fileName("other.wav"));
  send(swi_, ipPhones(true));
  send(swi_, broltest__signal(statisticsSig, 8));
  ASSERT_FALSE(receive(statisticsSig, huntLimitMs).empty());

  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  struct ReportS {
    uint32_t p1, p2, p3;
  };
  std::vector<ReportS> failed;
  for (const auto& report : reports()) {
    EXPECT_EQ(report.code, 20300);
    EXPECT_EQ(report.severity, 'E');
    failed.push_back({report.p1, report.p2, report.p3});
  }
  ASSERT_EQ(failed.size(), 3u);
  const std::vector<ReportS> expected = {{peerNode, 3, 0}, {peerNode, 0, 0}, {peerNode, 1, 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(failed[i].p1, expected[i].p1) << i;
    EXPECT_EQ(failed[i].p2, expected[i].p2) << i;
    EXPECT_EQ(failed[i].p3, expected[i].p3) << i;
  }
}

}  // namespace
