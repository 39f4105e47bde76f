// Reports that reach the switching process from the wave player, the DSP
// and IP sides and the switch monitor, and requests whose fields run past
// their signal: call-recording states and errors for their requester, T.38
// forced disconnects for the observers, IP telephone events, a changed
// receiving slot, a DECT mute timer whose endpoint is not there.

#include "support/brolCalls.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace brolservicereports_test {

using namespace brolCalls;

const uint32_t recorderErrorSig = 0x3C08, recorderStateSig = 0x3C09;
const uint32_t callRecorderStateSig = 0x6C48, callRecordingErrorSig = 0x6C4F;
const uint32_t t38NoteSig = 0x6C3C, t38RegisterSig = 0x6C3E;
const uint32_t yagEventSig = 0x6C53, changeReceiveTsSig = 0x6E11, dectMuteSig = 0x6F02;
const uint32_t clientId = 0x77;
const uint16_t fileIndex = 0x0203;

ExsimBytes recorderState(uint32_t state, uint32_t origin, const std::string& name = "")
{
  ExsimBytes bytes = broltest__signal(recorderStateSig, name.empty() ? 28 : name.size() + 29);
  broltest__putNet32(bytes, 8, state);
  broltest__putNet16(bytes, 12, analogPort);
  broltest__putNet16(bytes, 14, BrolRealIsdnTest::channelA);
  broltest__putNet16(bytes, 16, 0);
  broltest__putNet16(bytes, 18, fileIndex);
  broltest__putNet32(bytes, 20, origin);
  memcpy(bytes.data() + 24, name.c_str(), name.size());
  return bytes;
}

ExsimBytes recorderError(uint32_t error, uint32_t origin)
{
  ExsimBytes bytes = broltest__signal(recorderErrorSig, 20);
  broltest__putNet32(bytes, 8, error);
  broltest__putNet16(bytes, 12, analogPort);
  broltest__putNet16(bytes, 14, BrolRealIsdnTest::channelA);
  broltest__putNet32(bytes, 16, origin);
  return bytes;
}

using BrolServiceReports = BrolRealIsdnTest;

TEST_F(BrolServiceReports, TheWavePlayersRecorderStatesReachTheRequesterAsCallRecorderStates)
{
  const uint32_t ctl = ctlAsSeenByBrol();
  struct CaseS {
    uint32_t wavePlayerState;
    std::string name;
    uint32_t sent;
  };
  const CaseS cases[] = {{0, "", 0}, {1, "", 1}, {2, "", 3}, {3, "/rec/a-0002.wav", 4}, {4, "", 5}, {9, "", 0}};
  for (const CaseS& c : cases) {
    send(swi_, recorderState(c.wavePlayerState, ctl, c.name));
    const ExsimBytes state = receive(callRecorderStateSig);
    ASSERT_EQ(state.size(), c.name.size() + 33) << c.wavePlayerState;
    EXPECT_EQ(broltest__net32(state, 8), c.sent) << c.wavePlayerState;
    EXPECT_EQ(broltest__net16(state, 12), analogPort);
    EXPECT_EQ(broltest__net32(state, 16), channelA);
    EXPECT_EQ(broltest__net32(state, 24), ctl);
    EXPECT_EQ(broltest__net16(state, 28), fileIndex);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.data()) + 30), c.name);
  }
  // A recording nobody asked for tells nobody.
  send(swi_, recorderState(1, 0));
  send(swi_, recorderError(1, 0));
  barrier();
  EXPECT_TRUE(silent(callRecorderStateSig, 100));
  EXPECT_TRUE(silent(callRecordingErrorSig, 100));
}

TEST_F(BrolServiceReports, TheWavePlayersRecorderErrorsStopTheRecordingAndReachTheRequester)
{
  const uint32_t ctl = ctlAsSeenByBrol();
  const uint32_t errors[][2] = {{0, 46}, {1, 55}, {2, 56}, {3, 57}, {4, 58}, {7, 46}};
  for (const auto& e : errors) {
    const size_t lines = aceLineCount();
    send(swi_, recorderError(e[0], ctl));
    const ExsimBytes error = receive(callRecordingErrorSig);
    ASSERT_EQ(error.size(), 96u) << e[0];
    EXPECT_EQ(broltest__net32(error, errorAt), e[1]) << e[0];
    EXPECT_EQ(broltest__net32(error, requestAt), 54u);
    EXPECT_EQ(broltest__net16(error, 84), analogPort);
    EXPECT_EQ(broltest__net32(error, 88), channelA);
    EXPECT_EQ(broltest__net32(error, 92), ctl);
    bool stopped = false;
    for (const std::string& line : aceLinesFrom(lines)) stopped = stopped || line.find("stopRecording") != std::string::npos;
    EXPECT_TRUE(stopped) << e[0];
  }
}

TEST_F(BrolServiceReports, AT38DisconnectNamesTheRequestersConnectionToEachObserver)
{
  send(swi_, broltest__signal(t38RegisterSig, 8));
  send(swi_, command({0x6C09, clientId, analogPort, channelA, isdnPort, channelB, 0, 0}));
  send(swi_, t38Report(analogPort, channelA));
  const ExsimBytes note = receive(t38NoteSig);
  ASSERT_EQ(note.size(), 88u);
  EXPECT_EQ(broltest__net32(note, connIdAt), clientId);
  EXPECT_EQ(broltest__net32(note, errorAt), 70u) << "only the id is set";

  // A port in no connection names none.
  send(swi_, command({0x6C0F, clientId, 0, 0, 0, 0, 0, 0}));
  send(swi_, t38Report(analogPort, channelA));
  barrier();
  EXPECT_TRUE(silent(t38NoteSig, 100));
}

TEST_F(BrolServiceReports, IpTelephoneEventsAndAChangedSlotReachTheEndpoint)
{
  const size_t lines = aceLineCount();
  ExsimBytes event = broltest__signal(yagEventSig, 20);
  broltest__putNet16(event, 8, analogPort);
  broltest__putNet32(event, 12, channelA);
  broltest__putNet32(event, 16, 11);
  send(swi_, event);
  ExsimBytes change = broltest__signal(changeReceiveTsSig, 24);
  const uint16_t port = analogPort;
  memcpy(change.data() + 10, &port, 2);
  change[16] = 5;
  change[17] = 1;
  send(swi_, change);
  barrier();
  std::string calls;
  for (const std::string& line : aceLinesFrom(lines)) calls += line + "\n";
  EXPECT_NE(calls.find("treatYagDetectedRFC4733Event"), std::string::npos) << calls;
  EXPECT_NE(calls.find("changeReceivingTS"), std::string::npos) << calls;

  // A slot change for a port without object fails back to the monitor.
  const uint16_t unknown = unknownPort;
  memcpy(change.data() + 10, &unknown, 2);
  send(swi_, change);
  const ExsimBytes answer = receive(failureSig);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, requestAt), 43u);
  EXPECT_EQ(broltest__net16(answer, portRef1At), unknownPort);
}

TEST_F(BrolServiceReports, ADectMuteTimerWithoutItsEndpointIsDropped)
{
  tracing(true);
  // Object id 1 exists, but no endpoint of that identifier and address.
  ExsimBytes timer = broltest__signal(dectMuteSig, 24);
  broltest__put32(timer, 4, 0x5151);
  broltest__put32(timer, 8, 1);
  broltest__put32(timer, 16, 0x1000);
  send(swi_, timer);
  EXPECT_TRUE(textArrives("Switch object of timeout not allocated, ObjId not found, objId:001"));
  barrier();
}

TEST_F(BrolServiceReports, RequestsWhoseFieldsRunPastTheirSignalAreNotExecuted)
{
  struct CaseS {
    const char* what;
    ExsimBytes request;
    uint32_t answerSig;  // 0: dropped with a ramlog line
    size_t errorOffset;
  };
  ExsimBytes play = broltest__signal(0xA800, 36);
  broltest__putNet16(play, 10, analogPort);
  broltest__putNet16(play, 26, 40);  // names longer than the signal
  ExsimBytes recording = broltest__signal(0x6C46, 30);
  broltest__putNet16(recording, 16, analogPort);
  ExsimBytes job = broltest__signal(0x2B01, 20);
  ExsimBytes packet = broltest__signal(0x6C36, 24);
  broltest__putNet16(packet, 8, analogPort);
  packet[18] = 20;  // packet bytes beyond the signal
  const CaseS cases[] = {
      {"play", play, 0xA804, 12},
      {"call recording", recording, failureSig, 8},
      {"DTMF job", job, 0, 0},
      {"FSK packet", packet, 0, 0},
  };
  for (const CaseS& c : cases) {
    send(swi_, c.request);
    if (c.answerSig != 0) {
      const ExsimBytes answer = receive(c.answerSig);
      ASSERT_EQ(answer.size(), 88u) << c.what;
      EXPECT_EQ(broltest__net32(answer, c.errorOffset), 44u) << c.what;
    } else {
      char line[64];
      snprintf(line, sizeof line, "signal 0x%x shorter than", unsigned(broltest__word(c.request, 0)));
      EXPECT_TRUE(broltest__eventually([&] { return program_.ramlog().find(line) != std::string::npos; }))
          << c.what;
    }
  }
}

}  // namespace
