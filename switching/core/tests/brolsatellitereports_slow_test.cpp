// The switching test program as a satellite: the wave player's call-recording
// states and errors and the DSP side's T.38 forced disconnects go to the
// switching process of node 0, the master, played by a peer on a second kernel
// server linked over loopback. A link comes up within seconds: the test
// servers' connect delay is short.

#include "support/brolCalls.h"
#include "support/brolTwoNodes.h"

#include <sys/wait.h>

#include <cstring>
#include <string>

namespace brolsatellitereports_slow_test {

using namespace brolTwoNodes;

const uint32_t recorderErrorSig = 0x3C08, recorderStateSig = 0x3C09;
const uint32_t callRecorderStateSig = 0x6C48, callRecordingErrorSig = 0x6C4F, t38ReportSig = 0x6C3D;
const uint16_t port = 30, fileIndex = 0x0203;
const uint32_t channel = 2, origin = 0x4321;
const char fileName[] = "/rec/b-0003.wav";

// State 3 (recording), with the file's name.
ExsimBytes recorderState()
{
  ExsimBytes bytes = broltest__signal(recorderStateSig, 24 + sizeof fileName);
  broltest__putNet32(bytes, 8, 3);
  broltest__putNet16(bytes, 12, port);
  broltest__putNet16(bytes, 14, channel);
  broltest__putNet16(bytes, 18, fileIndex);
  broltest__putNet32(bytes, 20, origin);
  memcpy(bytes.data() + 24, fileName, sizeof fileName);
  return bytes;
}

// Error 1, the file could not be opened.
ExsimBytes recorderError()
{
  ExsimBytes bytes = broltest__signal(recorderErrorSig, 20);
  broltest__putNet32(bytes, 8, 1);
  broltest__putNet16(bytes, 12, port);
  broltest__putNet16(bytes, 14, channel);
  broltest__putNet32(bytes, 16, origin);
  return bytes;
}

// What the master receives, checked there; the exit status names the first
// check that failed.
int master(const TestPeerConfigC& config, uint16_t ownLinkPort)
{
  RuvoLibEndpoint* swi = brolTwoNodes__openSwitching(config, ownLinkPort);
  if (swi == nullptr) return 2;
  const ExsimBytes state = brolTwoNodes__take(swi, callRecorderStateSig, linkUpMs);
  if (state.size() != 32 + sizeof fileName || broltest__net32(state, 8) != 4 ||
      broltest__net16(state, 12) != port || broltest__net32(state, 16) != channel ||
      broltest__net32(state, 24) != origin || broltest__net16(state, 28) != fileIndex ||
      std::string(reinterpret_cast<const char*>(state.data()) + 30) != fileName)
    return 3;
  const ExsimBytes error = brolTwoNodes__take(swi, callRecordingErrorSig, linkUpMs);
  if (error.size() != 96 || broltest__net32(error, 8) != 55 || broltest__net32(error, 12) != 54 ||
      broltest__net16(error, 84) != port || broltest__net32(error, 88) != channel ||
      broltest__net32(error, 92) != origin)
    return 4;
  // Both flags cleared: the master looks for the connection itself.
  const ExsimBytes t38 = brolTwoNodes__take(swi, t38ReportSig, linkUpMs);
  if (t38.size() != 20 || t38[8] != 0 || t38[16] != 0 || broltest__net16(t38, 10) != port ||
      broltest__net32(t38, 12) != channel)
    return 5;
  return 0;
}

class BrolSatelliteReports : public BrolTwoNodesPlayingTest<master> {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolTwoNodesTest::exchange();
    config.localNode = peerNode;
    config.satellite = true;
    config.peerNode = 0;
    return config;
  }
};

TEST_F(BrolSatelliteReports, NotificationsForTheRequesterGoToTheMaster)
{
  ASSERT_TRUE(linkUp());
  send(swi_, recorderState());
  send(swi_, recorderError());
  send(swi_, brolCalls::t38Report(port, channel));
  const int status = node2Status();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
