// The edge cases of the analog, audio-player, wave-player and T.38 services
// in one table, run in order on the switching test program with fake
// endpoints: music on hold on a port that has an object, the object that
// music on hold makes and its stop frees, a played report of a file of the
// wrong format, a play answered with its result at 12, the wave player's
// state 2, an autonomous FSK packet for a port with an object, a T.38
// report for a port in two connections, which names the lower connection.

#include "support/brolCalls.h"

#include <cstring>
#include <string>
#include <vector>

namespace brolserviceedges_test {

using namespace brolCalls;

const uint32_t t38NoteSig = 0x6C3C, t38RegisterSig = 0x6C3E;
const uint32_t packetSig = 0x6C36, packetDoneSig = 0x6C38;
const uint32_t playSig = 0xA800, playAnswerSig = 0xA804, startMusicSig = 0xA808, stopMusicSig = 0xA809;
const uint32_t playedSig = 0x3C05, recorderStateSig = 0x3C09, callRecorderStateSig = 0x6C48;
const uint16_t audioPort = 0x77;
const uint32_t audioChannel = 5;
const uint32_t lowerId = 0x90, higherId = 0x20;

ExsimBytes startMusic(uint16_t port, uint32_t channel)
{
  const char list[] = "hold.wav";
  ExsimBytes bytes = broltest__signal(startMusicSig, 24 + sizeof list);
  broltest__putNet16(bytes, 10, port);
  broltest__putNet16(bytes, 12, static_cast<uint16_t>(channel));
  broltest__putNet16(bytes, 18, 1);
  broltest__putNet16(bytes, 20, sizeof list);
  memcpy(bytes.data() + 22, list, sizeof list);
  return bytes;
}

ExsimBytes stopMusic()
{
  ExsimBytes bytes = broltest__signal(stopMusicSig, 16);
  broltest__putNet16(bytes, 10, audioPort);
  broltest__putNet32(bytes, 12, audioChannel);
  return bytes;
}

// 47: the file's format is wrong.
ExsimBytes played()
{
  ExsimBytes bytes = broltest__signal(playedSig, 16);
  broltest__putNet16(bytes, 8, audioPort);
  broltest__putNet16(bytes, 10, audioChannel);
  broltest__putNet32(bytes, 12, 47);
  return bytes;
}

ExsimBytes play(uint16_t port)
{
  ExsimBytes bytes = broltest__signal(playSig, 36);
  broltest__putNet16(bytes, 10, port);
  return bytes;
}

ExsimBytes recorderState(uint32_t state, uint32_t origin)
{
  ExsimBytes bytes = broltest__signal(recorderStateSig, 28);
  broltest__putNet32(bytes, 8, state);
  broltest__putNet16(bytes, 12, analogPort);
  broltest__putNet32(bytes, 20, origin);
  return bytes;
}

ExsimBytes autonomousPacket()
{
  ExsimBytes bytes = broltest__signal(packetSig, 20);
  broltest__putNet16(bytes, 8, analogPort);
  bytes[16] = 1;
  bytes[18] = 1;
  return bytes;
}

using BrolServiceEdges = BrolRealIsdnTest;

TEST_F(BrolServiceEdges, EachEdgeCaseGivesWhatItsServiceOwes)
{
  tracing(true);
  const uint32_t ctl = ctlAsSeenByBrol();
  send(swi_, allocRequest(isdnPort, 2, 3));
  barrier();
  struct CaseS {
    const char* what;
    std::vector<ExsimBytes> before;
    ExsimBytes request;
    uint32_t answerSig;  // 0: no answer
    size_t at;
    uint32_t value;  // 32 bits; 16 for the packet's two flags, autonomous and sent
    const char* aceCall;  // the endpoint's call it makes, or none
    const char* text;     // a trace text that follows, or none
  } const cases[] = {
      {"music on hold for a port with an object", {}, startMusic(analogPort, channelA), 0, 0, 0, nullptr,
       "AudioPlayerStartMuiscOnHold failed"},
      {"music on hold makes the player's object", {}, startMusic(audioPort, audioChannel), 0, 0, 0,
       "audioPlayerStartMusicOnHold", nullptr},
      {"a file of the wrong format played", {}, played(), 0, 0, 0, "wavePlayerPlayed",
       "Failed to play wave file: wrong file format"},
      {"the stop of music on hold", {}, stopMusic(), 0, 0, 0, "audioPlayerStopMusicOnHold", nullptr},
      {"a second stop finds the object freed", {}, stopMusic(), 0, 0, 0, nullptr,
       "Audio stop music on hold aborted, switch object not found, pRef:119,005"},
      {"a play for a port without object", {}, play(unknownPort), playAnswerSig, 16, 46, nullptr, nullptr},
      {"wave-player state 2", {}, recorderState(2, ctl), callRecorderStateSig, 8, 3, nullptr, nullptr},
      {"an autonomous packet for a port with an object", {}, autonomousPacket(), packetDoneSig, 16, 0x0100,
       nullptr, nullptr},
      {"a T.38 report for a port in two connections",
       {broltest__signal(t38RegisterSig, 8),
        command({0x6C09, lowerId, analogPort, channelA, isdnPort, channelB, 0, 0}),
        command({0x6C06, higherId, analogPort, channelA, isdnPort, 2, 0, 0})},
       t38Report(analogPort, channelA), t38NoteSig, connIdAt, lowerId, nullptr, nullptr},
      {"the same report once the lower one ended", {command({0x6C0F, lowerId, 0, 0, 0, 0, 0, 0})},
       t38Report(analogPort, channelA), t38NoteSig, connIdAt, higherId, nullptr, nullptr},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ExsimBytes& step : c.before) send(swi_, step);
    barrier();
    const size_t from = aceLineCount();
    send(swi_, c.request);
    barrier();
    if (c.answerSig != 0) {
      const ExsimBytes answer = receive(c.answerSig);
      ASSERT_GE(answer.size(), c.at + 4);
      EXPECT_EQ(c.answerSig == packetDoneSig ? broltest__net16(answer, c.at) : broltest__net32(answer, c.at),
                c.value);
    }
    EXPECT_TRUE(silent(failureSig, 50));
    bool called = false;
    for (const std::string& line : aceLinesFrom(from))
      called = called || (c.aceCall != nullptr && line.find(c.aceCall) != std::string::npos);
    EXPECT_EQ(called, c.aceCall != nullptr);
    if (c.text != nullptr) {
      EXPECT_TRUE(textArrives(c.text));
    }
  }
}

}  // namespace
