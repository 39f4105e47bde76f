// Endpoint services for a port on node 2, a second kernel server linked over
// loopback where a peer plays its switching process: each request reaches node
// 2 in the form that node's switching process takes, a DTMF job's completion
// from there comes back to its requester, a congestion-tone detector is never
// asked there; the stops and the MF receiver go there too. A link comes up
// within seconds: the test servers' connect delay is short.

#include "support/brolTwoNodes.h"

#include <sys/wait.h>

#include <cstring>
#include <string>

namespace brolremoteservices_slow_test {

using namespace brolTwoNodes;

const uint32_t allocSig = 0x6C01, failureSig = 0x6C25;
const uint32_t startToneSig = 0x6C1A, startDtmfReceiverSig = 0x6C28, startMfToneSig = 0x6C49;
const uint32_t stopRecordingSig = 0x6C47, congestionDetectorSig = 0x6C3A;
const uint32_t dtmfJobSig = 0x2B01, dtmfDoneSig = 0x2B03;
const uint32_t channel = 1, tone = 5, receivingProcess = 9;
const uint16_t jobValue = 0x1234, mfValue = 7;

ExsimBytes startTone()
{
  ExsimBytes bytes = broltest__signal(startToneSig, 56);
  bytes[8] = 1;
  broltest__putNet16(bytes, 20, remotePort);
  broltest__putNet32(bytes, 24, channel);
  broltest__putNet32(bytes, 36, tone);
  return bytes;
}

ExsimBytes startDtmfReceiver()
{
  ExsimBytes bytes = broltest__signal(startDtmfReceiverSig, 28);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, remotePort);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet32(bytes, 16, receivingProcess);
  bytes[20] = 1;
  return bytes;
}

ExsimBytes dtmfJob(const std::string& digits)
{
  ExsimBytes bytes = broltest__signal(dtmfJobSig, 28 + digits.size() + 1);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, jobValue);
  broltest__putNet16(bytes, 12, remotePort);
  broltest__putNet32(bytes, 16, channel);
  bytes[20] = 1;
  memcpy(bytes.data() + 28, digits.c_str(), digits.size() + 1);
  return bytes;
}

ExsimBytes startMfTone()
{
  ExsimBytes bytes = broltest__signal(startMfToneSig, 16);
  broltest__putNet16(bytes, 8, remotePort);
  broltest__putNet16(bytes, 10, channel);
  broltest__putNet16(bytes, 12, mfValue);
  return bytes;
}

ExsimBytes stopRecording()
{
  ExsimBytes bytes = broltest__signal(stopRecordingSig, 24);
  bytes[8] = 1;
  broltest__putNet16(bytes, 16, remotePort);
  broltest__putNet32(bytes, 20, channel);
  return bytes;
}

// The stops and the MF receiver for node 2's port in the form the master
// takes them, and where node 2 finds the physical port and channel.
struct PassedS {
  uint32_t sigNo;
  size_t size;
  size_t portAt, channelAt;
  bool wideChannel;  // 32 bits, with the flag at 8 (0 at node 2)
};
const PassedS passedOn[] = {
    {0x6C1B, 56, 20, 24, true},   // stop tone
    {0x6C29, 16, 10, 12, true},   // stop DTMF receiver
    {0x6C4A, 12, 8, 10, false},   // stop MF tone
    {0x6C4B, 16, 8, 10, false},   // start MF receiver
    {0x6C4C, 12, 8, 10, false},   // stop MF receiver
    {0x2B02, 32, 12, 16, true},   // kill DTMF job
};

ExsimBytes passedRequest(const PassedS& passed)
{
  ExsimBytes bytes = broltest__signal(passed.sigNo, passed.size);
  broltest__putNet16(bytes, passed.portAt, remotePort);
  if (passed.wideChannel) {
    bytes[8] = 1;
    broltest__putNet32(bytes, passed.channelAt, channel);
  } else {
    broltest__putNet16(bytes, passed.channelAt, channel);
  }
  return bytes;
}

ExsimBytes congestionDetector()
{
  ExsimBytes bytes = broltest__signal(congestionDetectorSig, 28);
  broltest__putNet16(bytes, 10, remotePort);
  broltest__putNet32(bytes, 12, channel);
  bytes[16] = 1;
  return bytes;
}

// What node 2's switching process received, checked there; it answers the
// DTMF job as that node's endpoint would. The exit status names the first
// check that failed.
int nodeTwo(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  auto take = [swi](uint32_t sigNo, uint32_t limitMs) { return brolTwoNodes__take(swi, sigNo, limitMs); };
  if (take(allocSig, linkUpMs).empty()) return 3;
  const ExsimBytes toneAt2 = take(startToneSig, linkUpMs);
  if (toneAt2.size() != 56 || toneAt2[8] != 0 || broltest__net16(toneAt2, 20) != remotePort ||
      broltest__net32(toneAt2, 24) != channel || broltest__net32(toneAt2, 36) != tone ||
      broltest__net16(toneAt2, 44) != 0)
    return 4;
  // The digits are reported with the port and channel of the master.
  const ExsimBytes receiver = take(startDtmfReceiverSig, linkUpMs);
  if (receiver.size() != 28 || receiver[8] != 0 || broltest__net16(receiver, 10) != remotePort ||
      broltest__net32(receiver, 12) != channel || broltest__net32(receiver, 16) != receivingProcess ||
      receiver[20] != 1 || receiver[21] != 0 || broltest__net16(receiver, 22) != remotePort ||
      broltest__net32(receiver, 24) != channel)
    return 5;
  ExsimBytes job = take(dtmfJobSig, linkUpMs);
  if (job.size() != 32 || job[8] != 0 || broltest__net16(job, 10) != jobValue ||
      broltest__net16(job, 12) != remotePort || broltest__net32(job, 16) != channel || job[20] != 1 ||
      broltest__net32(job, 24) == 0 || std::string(reinterpret_cast<const char*>(job.data()) + 28) != "123")
    return 6;
  // The job's completion goes to the switching process that sent it.
  const uint32_t master = testpeers__hunt(swi, "nodeA/crSwiContProc", huntLimitMs);
  if (master == 0) return 7;
  // Payload from byte 4: the value at 8, the port at 12 and 16, the requester at 24.
  std::vector<uint8_t> done(28, 0);
  memcpy(done.data() + 4, job.data() + 10, 2);
  memcpy(done.data() + 8, job.data() + 12, 24 - 8);
  if (testpeers__send(swi, master, dtmfDoneSig, 32, done) != 0) return 8;
  const ExsimBytes mf = take(startMfToneSig, linkUpMs);
  if (mf.size() != 16 || broltest__net16(mf, 8) != remotePort || broltest__net16(mf, 10) != channel ||
      broltest__net16(mf, 12) != mfValue)
    return 9;
  const ExsimBytes stop = take(stopRecordingSig, linkUpMs);
  if (stop.size() != 24 || stop[8] != 0 || broltest__net32(stop, 12) == 0 ||
      broltest__net16(stop, 16) != remotePort || broltest__net32(stop, 20) != channel)
    return 10;
  if (!take(congestionDetectorSig, 2000).empty()) return 11;
  int failed = 20;
  for (const PassedS& s : passedOn) {
    const ExsimBytes got = take(s.sigNo, linkUpMs);
    if (got.size() != s.size || broltest__net16(got, s.portAt) != remotePort) return failed;
    if (s.wideChannel ? got[8] != 0 || broltest__net32(got, s.channelAt) != channel
                      : broltest__net16(got, s.channelAt) != channel)
      return failed + 1;
    // The kill names its requester, as the job did.
    if (s.sigNo == 0x2B02 && broltest__net32(got, 24) == 0) return failed + 2;
    failed += 3;
  }
  return 0;
}

using BrolRemoteServices = BrolTwoNodesPlayingTest<nodeTwo>;

TEST_F(BrolRemoteServices, ServicesOfAPortOnAnotherNodeRunThere)
{
  ASSERT_TRUE(linkUp());
  send(swi_, brolTwoNodes__allocRequest(channel));
  send(swi_, startTone());
  send(swi_, startDtmfReceiver());
  send(swi_, dtmfJob("123"));
  const ExsimBytes done = receive(dtmfDoneSig, linkUpMs);
  ASSERT_EQ(done.size(), 32u);
  EXPECT_EQ(broltest__net16(done, 8), jobValue);
  EXPECT_EQ(broltest__net16(done, 12), remotePort);
  EXPECT_EQ(broltest__net32(done, 16), channel);
  send(swi_, startMfTone());
  send(swi_, stopRecording());
  EXPECT_TRUE(silent(failureSig, 500)) << "all of it was passed on";

  // The detector is refused here and node 2 hears nothing of it.
  send(swi_, congestionDetector());
  const ExsimBytes refused = receive(failureSig);
  ASSERT_EQ(refused.size(), 88u);
  EXPECT_EQ(broltest__net32(refused, 8), 44u);

  for (const PassedS& passed : passedOn) send(swi_, passedRequest(passed));
  EXPECT_TRUE(silent(failureSig, 500)) << "all of it was passed on";
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
