// Call recording on a real endpoint against brol's DSP manager among the
// board's DSP side: the audio mixer of what the endpoint receives and
// sends, silence for a side without a slot, the wave player's start
// (0x3C07, at its stand-in), the failure on a board without call recorder
// that gives everything back, the origin of a start without one, a start
// without codec; on a board with recorders the recorder's start (0x4710),
// a second start that changes nothing and the stop.

#include "support/brolCalls.h"

#include <cstring>
#include <string>
#include <vector>

namespace brolrecording_test {

using namespace brolCalls;

const uint32_t startRecordingSig = 0x6C46;
const uint32_t wavePlayerStartSig = 0x3C07;
const uint32_t recorderStartSig = 0x4710;
const uint16_t setUpOpcode = 0x3F;
const uint16_t releaseOpcode = 0x3A;
// Word 0 of an audio mixer: the mix function.
const uint16_t mixWord = 3;
const uint16_t silenceWord = 0x2000 + 3;  // H8M highway 0, slot 3
const uint32_t h8mReserved = 21;

ExsimBytes startRecording(uint32_t origin, uint32_t codec, const std::string& name)
{
  ExsimBytes bytes = broltest__signal(startRecordingSig, 36 + name.size() + 1);
  bytes[8] = 1;
  broltest__putNet32(bytes, 12, origin);
  broltest__putNet16(bytes, 16, isdnPort);
  broltest__putNet32(bytes, 20, BrolRealIsdnTest::channelB);
  broltest__putNet32(bytes, 24, codec);
  bytes[28] = 15;
  bytes[29] = 1;
  bytes[30] = 0;
  broltest__putNet16(bytes, 32, 0x0102);
  memcpy(bytes.data() + 34, name.c_str(), name.size() + 1);
  return bytes;
}

class BrolRecording : public BrolRealIsdnTest {
 protected:

  // The audio mixers set up since command index from: their words.
  std::vector<std::vector<uint16_t>> mixersFrom(size_t from, uint16_t opcode) const
  {
    std::vector<std::vector<uint16_t>> out;
    const std::vector<DspPeerCommandS> commands = dsps_->commands();
    for (size_t i = from; i < commands.size(); ++i)
      if (commands[i].opcode() == opcode && !commands[i].words.empty() && commands[i].words[0] == mixWord)
        out.push_back(commands[i].words);
    return out;
  }

  std::vector<DspPeerEventS> recorderStarts() const
  {
    std::vector<DspPeerEventS> out;
    for (const DspPeerEventS& e : dsps_->eventsOf("signal"))
      if (e.bytes.size() >= 4 && dsppeer__get<uint32_t>(e.bytes, 0) == recorderStartSig) out.push_back(e);
    return out;
  }
};

// A board whose DSP has wave-file recorders.
class BrolRecorder : public BrolRecording {
 protected:
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolRecording::baseplate();
    dsp.counts[80] = 2;
    return dsp;
  }
};

ExsimBytes stopRecording()
{
  ExsimBytes bytes = broltest__signal(0x6C47, 24);
  bytes[8] = 1;
  broltest__putNet16(bytes, 16, isdnPort);
  broltest__putNet32(bytes, 20, BrolRealIsdnTest::channelB);
  return bytes;
}

TEST_F(BrolRecorder, TheRecorderStartsOnTheMixAndTheStopGivesEverythingBack)
{
  send(swi_, command({0x6C09, 0x51, analogPort, channelA, isdnPort, channelB, 0, 0}));
  barrier();
  const uint32_t inUse = h8mInUse();
  const size_t from = dsps_->commands().size();
  send(swi_, startRecording(0x11, 1, "/rec/one"));
  ASSERT_EQ(receive(wavePlayerStartSig).size(), 32u + 9u);
  ASSERT_TRUE(dsps_->waitFor([&] { return recorderStarts().size() == 1; })) << "the recorder's start";
  const DspPeerEventS recorder = recorderStarts().front();
  ASSERT_EQ(recorder.bytes.size(), 40u);
  EXPECT_EQ(dsppeer__get<uint16_t>(recorder.bytes, 24), isdnPort);
  EXPECT_EQ(dsppeer__get<uint16_t>(recorder.bytes, 26), channelB);
  EXPECT_TRUE(silent(failureSig, 50));
  EXPECT_EQ(h8mInUse(), inUse + 1) << "the mix's slot";
  const auto mixers = mixersFrom(from, setUpOpcode);
  ASSERT_EQ(mixers.size(), 1u);

  // A second start leaves the running recording as it is.
  send(swi_, startRecording(0x12, 1, "/rec/two"));
  barrier();
  EXPECT_TRUE(silent(failureSig, 50));
  EXPECT_TRUE(silent(wavePlayerStartSig, 50));
  EXPECT_EQ(mixersFrom(from, setUpOpcode).size(), 1u);
  EXPECT_EQ(recorderStarts().size(), 1u);

  send(swi_, stopRecording());
  barrier();
  EXPECT_TRUE(silent(failureSig, 50));
  EXPECT_TRUE(dsps_->waitFor([&] { return mixersFrom(from, releaseOpcode).size() == 1; })) << "the mixer released";
  EXPECT_EQ(h8mInUse(), inUse) << "the mix's slot back";
  // Nothing is left to stop: a second stop succeeds with no command.
  const size_t afterStop = dsps_->commands().size();
  send(swi_, stopRecording());
  barrier();
  EXPECT_TRUE(silent(failureSig, 50));
  EXPECT_EQ(dsps_->commands().size(), afterStop);
  // The recorder is free for the next recording.
  send(swi_, startRecording(0x13, 1, "/rec/three"));
  ASSERT_EQ(receive(wavePlayerStartSig).size(), 32u + 11u);
  EXPECT_TRUE(dsps_->waitFor([&] { return recorderStarts().size() == 2; }));
  EXPECT_TRUE(silent(failureSig, 50));
}

TEST_F(BrolRecording, TheEndpointsBothSidesAreMixedAndRecorded)
{
  // B in a two-way call, sending in a one-way call, alone.
  struct {
    const char* what;
    uint32_t connection;  // 0: none
    bool bSends, bHears;
  } const cases[] = {
      {"two-way", 0x6C09, true, true},
      {"one-way from B", 0x6C06, true, false},
  };
  uint32_t id = 0x40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    if (c.connection == 0x6C06)
      send(swi_, command({c.connection, id, isdnPort, channelB, analogPort, channelA, 0, 0}));
    else if (c.connection != 0)
      send(swi_, command({c.connection, id, analogPort, channelA, isdnPort, channelB, 0, 0}));
    barrier();
    const uint32_t inUse = h8mInUse();
    const size_t from = dsps_->commands().size();
    const size_t startsBefore = recorderStarts().size();
    send(swi_, startRecording(0x0A0B0C0D, 1, "/rec/call"));
    const ExsimBytes start = receive(wavePlayerStartSig);
    ASSERT_EQ(start.size(), 32u + 10u);
    EXPECT_EQ(broltest__net16(start, 8), isdnPort);
    EXPECT_EQ(broltest__net16(start, 10), channelB);
    EXPECT_EQ(broltest__net32(start, 12), 1u) << "codec";
    EXPECT_EQ(start[16], 15) << "minutes per file";
    EXPECT_EQ(start[17], 1) << "overlap";
    EXPECT_EQ(start[18], 0) << "numbered names";
    EXPECT_EQ(broltest__net16(start, 20), 0x0102) << "first number";
    EXPECT_EQ(broltest__net32(start, 24), 0x0A0B0C0Du) << "reference";
    EXPECT_STREQ(reinterpret_cast<const char*>(start.data()) + 28, "/rec/call");
    // The test board's DSPs have no call recorder: the start fails there
    // and gives back what it took.
    const ExsimBytes answer = receive(failureSig);
    ASSERT_EQ(answer.size(), 88u);
    EXPECT_EQ(broltest__net32(answer, errorAt), 44u);
    EXPECT_EQ(broltest__net32(answer, requestAt), 54u);
    EXPECT_EQ(broltest__net32(answer, 24), 12u) << "terminal type";
    EXPECT_EQ(recorderStarts().size(), startsBefore);
    ASSERT_TRUE(dsps_->waitFor([&] { return !mixersFrom(from, setUpOpcode).empty(); }));
    const auto mixers = mixersFrom(from, setUpOpcode);
    ASSERT_EQ(mixers.size(), 1u);
    ASSERT_GE(mixers[0].size(), 4u);
    EXPECT_NE(mixers[0][1], silenceWord) << "the mix goes to a slot of its own";
    EXPECT_EQ(mixers[0][2] == silenceWord, !c.bSends) << "what B sends";
    EXPECT_EQ(mixers[0][3] == silenceWord, !c.bHears) << "what B hears";
    EXPECT_NE(mixers[0][2], mixers[0][3]);
    EXPECT_EQ(h8mInUse(), inUse) << "the mix's slot given back";
    EXPECT_TRUE(dsps_->waitFor([&] { return mixersFrom(from, releaseOpcode).size() == 1; })) << "the mixer released";
    if (c.connection != 0) {
      send(swi_, command({0x6C0F, id, 0, 0, 0, 0, 0, 0}));
      barrier();
    }
  }
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

TEST_F(BrolRecording, AStartWithoutOriginTakesItsSenderAndAFailureIsAnswered)
{
  const uint32_t ctl = ctlAsSeenByBrol();
  send(swi_, command({0x6C09, 0x77, analogPort, channelA, isdnPort, channelB, 0, 0}));
  barrier();
  const size_t first = dsps_->commands().size();
  send(swi_, startRecording(0, 1, "/rec/mine"));
  const ExsimBytes start = receive(wavePlayerStartSig);
  ASSERT_EQ(start.size(), 32u + 10u);
  EXPECT_EQ(broltest__net32(start, 24), ctl) << "the sender is the origin";
  EXPECT_EQ(receive(failureSig).size(), 88u) << "no call recorder on this board";
  // The failed start's mixer may still be on its way to the DSP after the
  // answer: its release ends what that start sends.
  ASSERT_TRUE(dsps_->waitFor([&] { return mixersFrom(first, releaseOpcode).size() == 1; })) << "the mixer released";

  // An unspecified codec is refused before anything is taken.
  const size_t from = dsps_->commands().size();
  send(swi_, startRecording(7, 0, "/rec/none"));
  const ExsimBytes answer = receive(failureSig);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, errorAt), 44u);
  EXPECT_EQ(broltest__net32(answer, requestAt), 54u);
  EXPECT_EQ(broltest__net16(answer, portRef1At), isdnPort);
  EXPECT_EQ(broltest__net32(answer, channel1At), channelB);
  EXPECT_TRUE(silent(wavePlayerStartSig, 50));
  EXPECT_TRUE(mixersFrom(from, setUpOpcode).empty());
  send(swi_, command({0x6C0F, 0x77, 0, 0, 0, 0, 0, 0}));
  barrier();
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

}  // namespace
