// The audio player endpoint in the switching test program with brol's DSP
// manager and wave player: the exchange has an audio player port, the test
// process "ctl" is the requester of plays and recordings and, towards the
// wave player, the DSP driver's data side; the driver peer gets the
// commands, the wave player's start and the blocks. WAV files made by sox.

#include "support/brolCalls.h"
#include "testpeersshell.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace brolaudioplayer_test {

const uint16_t audioPort = 0x77;
const uint32_t playSig = 0xA800, recordSig = 0xA801, stopPlaySig = 0xA802, stopRecordSig = 0xA803;
const uint32_t playAnswerSig = 0xA804, recordAnswerSig = 0xA805, playEndSig = 0xA806, recordEndSig = 0xA807;
const uint32_t dataSig = 0x4714, lastDataSig = 0x4715, dataRequestSig = 0x4716, dataPlayedSig = 0x4717;
const std::string voice = "/home/orbalin/voice/";

ExsimBytes names(const std::vector<std::string>& files)
{
  ExsimBytes list;
  for (const std::string& file : files) {
    list.insert(list.end(), file.begin(), file.end());
    list.push_back(0);
  }
  return list;
}

ExsimBytes playRequest(uint32_t channel, uint32_t mode, const std::vector<std::string>& files, uint32_t codecList = 1)
{
  const ExsimBytes list = names(files);
  ExsimBytes bytes = broltest__signal(playSig, 32 + list.size());
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, audioPort);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet32(bytes, 20, mode);
  broltest__putNet16(bytes, 24, static_cast<uint16_t>(files.size()));
  broltest__putNet16(bytes, 26, static_cast<uint16_t>(list.size()));
  broltest__putNet32(bytes, 28, codecList);
  std::copy(list.begin(), list.end(), bytes.begin() + 32);
  return bytes;
}

ExsimBytes recordRequest(uint32_t channel, uint32_t mode, uint32_t codec, const std::string& name)
{
  ExsimBytes bytes = broltest__signal(recordSig, 48 + name.size() + 1);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, audioPort);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet32(bytes, 20, mode);
  broltest__putNet32(bytes, 24, codec);
  bytes[28] = bytes[29] = 255;  // no slot given
  broltest__putNet16(bytes, 36, static_cast<uint16_t>(name.size() + 1));
  broltest__putNet32(bytes, 40, 1);
  std::copy(name.begin(), name.end(), bytes.begin() + 44);
  return bytes;
}

// 0xA808 as the music-on-hold bridge sends it: channel 40 into highway 0
// slot 2.
ExsimBytes musicOnHold(const std::string& file)
{
  const ExsimBytes list = names({file});
  ExsimBytes start = broltest__signal(0xA808, 22 + list.size() + 2);
  broltest__putNet16(start, 10, audioPort);
  broltest__putNet16(start, 12, 40);
  start[14] = 0;  // highway
  start[15] = 2;  // slot
  start[16] = 3;  // volume
  broltest__putNet16(start, 18, 1);
  broltest__putNet16(start, 20, static_cast<uint16_t>(list.size()));
  std::copy(list.begin(), list.end(), start.begin() + 22);
  return start;
}

ExsimBytes addressed(uint32_t sigNo, uint16_t portRef, uint32_t channel, size_t size)
{
  ExsimBytes bytes = broltest__signal(sigNo, size);
  broltest__putNet16(bytes, 8, portRef);
  broltest__putNet16(bytes, 10, static_cast<uint16_t>(channel));
  return bytes;
}

class BrolAudioPlayer : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    config.ports[audioPort] = {13, 0};
    return config;
  }
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolCallsTest::baseplate();
    dsp.counts[80] = 4;  // wave-file players and recorders
    return dsp;
  }
  std::string program() const override { return "brolaudioplayertestprogram"; }
  void prepare(BrolChildC& program) override
  {
    root_ = program.root();
    std::filesystem::create_directories(root_ + voice);
    const std::pair<const char*, const char*> tones[] = {{"a.wav", "440"}, {"b.wav", "660"}, {"c.wav", "880"}};
    for (const auto& tone : tones)
      testpeers__shell("sox -n -r 8000 -c 1 -e a-law " + root_ + voice + tone.first + " synth 0.2 sine " + tone.second +
            " 2>&1");
  }
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    fakeAce("port 119 real=1");
    wpl_ = testpeers__hunt(me_, "crWplWavePlayerProc", 5000);
    ASSERT_NE(wpl_, 0u);
    ASSERT_FALSE(startUp(wpl_).empty());
  }

  // The audio bytes of a file's data chunk.
  ExsimBytes audioOf(const std::string& file) const
  {
    std::ifstream in(root_ + voice + file, std::ios::binary);
    const ExsimBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 12; at + 8 <= bytes.size();) {
      const uint32_t size = broltest__word(bytes, at + 4);
      if (memcmp(bytes.data() + at, "data", 4) == 0)
        return ExsimBytes(bytes.begin() + long(at + 8), bytes.begin() + long(std::min(bytes.size(), at + 8 + size)));
      at += 8 + size + (size & 1);
    }
    return {};
  }

  // The driver's signals of a number so far.
  std::vector<DspPeerBytes> driverGot(uint32_t sigNo) const
  {
    std::vector<DspPeerBytes> out;
    for (const DspPeerEventS& event : dsps_->eventsOf("signal"))
      if (broltest__word(event.bytes, 0) == sigNo) out.push_back(event.bytes);
    return out;
  }
  bool driverWaits(uint32_t sigNo, size_t count) const
  {
    return dsps_->waitFor([&] { return driverGot(sigNo).size() >= count; });
  }

  // Plays out the file at the wave player as the DSP driver does: data
  // requests until a block is short; the blocks' audio as the driver got it.
  ExsimBytes playOut(uint32_t channel, size_t expected)
  {
    ExsimBytes audio;
    for (int request = 0; request < 64 && audio.size() < expected; ++request) {
      const size_t before = driverGot(dataSig).size();
      ExsimBytes ask = addressed(dataRequestSig, audioPort, channel, 24);
      send(wpl_, ask);
      if (!driverWaits(dataSig, before + 1)) break;
      const DspPeerBytes block = driverGot(dataSig)[before];
      const uint32_t length = broltest__word(block, 32);
      audio.insert(audio.end(), block.begin() + 36, block.begin() + 36 + length);
    }
    return audio;
  }

  // The player's channel and a fake ISDN channel of the same number, joined
  // by the connection request sigNo (in a one-way the first port sends).
  void join(uint32_t sigNo, uint32_t id, uint32_t channel, bool playerFirst = true)
  {
    send(swi_, brolCalls::allocRequest(audioPort, channel, 13));
    send(swi_, brolCalls::allocRequest(brolCalls::isdnPort, channel, 3));
    const uint16_t isdn = brolCalls::isdnPort;
    send(swi_, playerFirst ? brolCalls::command({sigNo, id, audioPort, channel, isdn, channel, 0, 0})
                           : brolCalls::command({sigNo, id, isdn, channel, audioPort, channel, 0, 0}));
    barrier();
  }

  // Once the switching process has handled what came after a start the
  // driver got, a start that failed has sent its end: result 46, as when the
  // driver's answer misses its limit on a loaded machine. Any other end fails.
  void expectNoEndButOfAFailedStart()
  {
    barrier();
    const ExsimBytes end = receive(playEndSig, 100);
    if (!end.empty()) {
      EXPECT_EQ(broltest__net32(end, 16), 46u) << "only a start that failed ends";
    }
  }

  // An answer of play or record: error and request of the result at 12.
  static std::pair<uint32_t, uint32_t> failure(const ExsimBytes& answer)
  {
    if (answer.size() != 88) return {0, 0};
    return {broltest__net32(answer, 12 + brolCalls::errorAt - 8), broltest__net32(answer, 12 + brolCalls::requestAt - 8)};
  }

  std::string root_;
  uint32_t wpl_ = 0;
};

TEST_F(BrolAudioPlayer, RequestsTheEndpointCannotServeAreAnsweredWithTheirResult)
{
  struct {
    const char* name;
    ExsimBytes request;
    uint32_t answerSig;
    uint32_t error;
    uint32_t requestCode;
  } const cases[] = {
      {"looped list without connection", playRequest(1, 4, {voice + "a.wav"}), playAnswerSig, 44, 46},
      {"four-character name", playRequest(2, 5, {"abcd"}), playAnswerSig, 44, 46},
      {"recording without connection", recordRequest(3, 1, 1, voice + "r.wav"), recordAnswerSig, 44, 47},
      {"recording without codec", recordRequest(4, 2, 0, voice + "r.wav"), recordAnswerSig, 44, 47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t channel = broltest__net32(c.request, 12);
    send(swi_, brolCalls::allocRequest(audioPort, channel, 13));
    send(swi_, c.request);
    const ExsimBytes answer = receive(c.answerSig);
    EXPECT_EQ(failure(answer), std::make_pair(c.error, c.requestCode));
    EXPECT_EQ(broltest__net16(answer, 12 + brolCalls::portRef1At - 8), audioPort);
    EXPECT_EQ(broltest__net32(answer, 12 + brolCalls::channel1At - 8), channel);
  }
}

TEST_F(BrolAudioPlayer, APlayWithoutConnectionTakesASlotAndTheDriverGetsTheFileByteForByteThenTheEnd)
{
  send(swi_, brolCalls::allocRequest(audioPort, 5, 13));
  barrier();
  const uint32_t slotsBefore = h8mInUse();
  // Several files without connection: the first once.
  send(swi_, playRequest(5, 5, {voice + "a.wav", voice + "b.wav", voice + "c.wav"}));
  ASSERT_TRUE(driverWaits(0x470E, 1)) << "the DSP player started";
  EXPECT_EQ(h8mInUse(), slotsBefore + 1) << "a slot for the player";
  const ExsimBytes expected = audioOf("a.wav");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(playOut(5, expected.size()), expected);
  send(wpl_, addressed(dataPlayedSig, audioPort, 5, 12));
  const ExsimBytes end = receive(playEndSig);
  ASSERT_EQ(end.size(), 20u);
  EXPECT_EQ(broltest__net16(end, 8), audioPort);
  EXPECT_EQ(broltest__net16(end, 10), 5u);
  EXPECT_EQ(broltest__net32(end, 12), 0u) << "sent by the origin";
  EXPECT_EQ(broltest__net32(end, 16), 70u);
  EXPECT_TRUE(silent(playAnswerSig, 200));
  EXPECT_TRUE(broltest__eventually([&] { return h8mInUse() == slotsBefore; })) << "the slot given back at the end";
  // A second list starts at its own first name.
  send(swi_, playRequest(5, 5, {voice + "c.wav", voice + "a.wav"}));
  ASSERT_TRUE(driverWaits(0x470E, 2));
  EXPECT_EQ(playOut(5, audioOf("c.wav").size()), audioOf("c.wav"));
  send(swi_, brolCalls::portCommand(stopPlaySig, audioPort, 5));
  barrier();
  EXPECT_TRUE(broltest__eventually([&] { return h8mInUse() == slotsBefore; })) << "the slot given back";
}

TEST_F(BrolAudioPlayer, ARecordingFromHighwayZeroIsCompletedByTheLastBlockAfterTheStop)
{
  send(swi_, brolCalls::allocRequest(audioPort, 6, 13));
  send(swi_, recordRequest(6, 2, 1, voice + "rec.wav"));
  barrier();
  EXPECT_TRUE(silent(recordAnswerSig, 300));
  const ExsimBytes audio(1600, 0xD5);
  ExsimBytes block = broltest__signal(dataSig, 40 + audio.size());
  memcpy(block.data() + 24, &audioPort, 2);
  const uint16_t channel = 6;
  memcpy(block.data() + 26, &channel, 2);
  broltest__put32(block, 32, static_cast<uint32_t>(audio.size()));
  std::copy(audio.begin(), audio.end(), block.begin() + 36);
  send(wpl_, block);
  send(swi_, brolCalls::portCommand(stopRecordSig, audioPort, 6));
  barrier();
  broltest__put32(block, 0, lastDataSig);
  send(wpl_, block);
  const std::string path = root_ + voice + "rec.wav";
  ASSERT_TRUE(broltest__eventually([&] { return testpeers__shell("soxi -s " + path + " 2>/dev/null") == "3200\n"; }))
      << testpeers__shell("soxi " + path + " 2>&1");
  EXPECT_EQ(testpeers__shell("soxi -e " + path), "A-law\n");
}

TEST_F(BrolAudioPlayer, ARecordingTheWavePlayerCannotOpenEndsWithItsResult)
{
  send(swi_, brolCalls::allocRequest(audioPort, 7, 13));
  send(swi_, recordRequest(7, 2, 1, voice + "missing/rec.wav"));
  const ExsimBytes end = receive(recordEndSig);
  ASSERT_EQ(end.size(), 20u);
  EXPECT_EQ(broltest__net16(end, 10), 7u);
  EXPECT_EQ(broltest__net32(end, 16), 46u);
}

TEST_F(BrolAudioPlayer, MusicOnHoldWhosePlaybackFailsStartsAgainFromItsFirstFile)
{
  const std::string file = voice + "music/moh.wav";
  std::filesystem::create_directories(root_ + voice + "music");
  testpeers__shell("sox -n -r 8000 -c 1 -e a-law " + root_ + file + " synth 0.2 sine 500 2>&1");
  send(swi_, musicOnHold(file));
  ASSERT_TRUE(driverWaits(0x470E, 1)) << "the DSP player started";
  ASSERT_FALSE(playOut(40, 1).empty());
  // The file goes short under the running playback: the next block fails.
  std::filesystem::resize_file(root_ + file, 0);
  send(wpl_, addressed(dataRequestSig, audioPort, 40, 24));
  ASSERT_TRUE(exchange_->waitForReport(20318));
  bool found = false;
  for (const ExchangeSimC::ReportS& report : reports())
    if (report.code == 20318) {
      found = true;
      EXPECT_EQ(report.severity, 'E');
      EXPECT_EQ(report.p1, audioPort);
      EXPECT_EQ(report.p2, 40u);
      EXPECT_EQ(report.p3, 1u) << "music on hold";
    }
  EXPECT_TRUE(found);
  // Started again, the wave player finds the file too short and rejects it.
  EXPECT_TRUE(exchange_->waitForReport(16702));
}

TEST_F(BrolAudioPlayer, PlaysIntoACallFileByFileOrAsAWholeListByTheirMode)
{
  struct {
    const char* what;
    uint32_t mode;
    // The files of each start of the DSP player, in order.
    std::vector<std::vector<std::string>> starts;
  } const cases[] = {
      {"mode 1: the endpoint sends one file at a time", 1, {{"a.wav"}, {"b.wav"}, {"c.wav"}}},
      {"mode 3: the wave player walks the whole list", 3, {{"a.wav", "b.wav", "c.wav"}}},
  };
  uint32_t channel = 20, id = 0x300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    join(0x6C09, ++id, ++channel);
    ASSERT_TRUE(silent(brolCalls::failureSig, 200)) << "the call is built";
    const size_t startsBefore = driverGot(0x470E).size();
    send(swi_, playRequest(channel, c.mode, {voice + "a.wav", voice + "b.wav", voice + "c.wav"}));
    for (size_t i = 0; i < c.starts.size(); ++i) {
      ASSERT_TRUE(driverWaits(0x470E, startsBefore + i + 1)) << "start " << i + 1;
      ExsimBytes expected;
      for (const std::string& file : c.starts[i]) {
        const ExsimBytes audio = audioOf(file);
        expected.insert(expected.end(), audio.begin(), audio.end());
      }
      EXPECT_EQ(playOut(channel, expected.size()), expected) << "start " << i + 1;
      send(wpl_, addressed(dataPlayedSig, audioPort, channel, 12));
    }
    const ExsimBytes end = receive(playEndSig);
    ASSERT_EQ(end.size(), 20u);
    EXPECT_EQ(broltest__net16(end, 10), channel);
    EXPECT_EQ(broltest__net32(end, 16), 70u);
    EXPECT_TRUE(silent(playAnswerSig, 100));
    EXPECT_EQ(driverGot(0x470E).size(), startsBefore + c.starts.size()) << "one DSP player per request";
    send(swi_, brolCalls::command({0x6C0F, id, 0, 0, 0, 0, 0, 0}));
    barrier();
  }
}

TEST_F(BrolAudioPlayer, AnALawRecordingIsRefusedOnlyWhileTheLastPlayWasForG729Only)
{
  const uint32_t channel = 30;
  join(0x6C09, 0x310, channel);
  // The A-law file's codec does not suit a G.729-only player.
  send(swi_, playRequest(channel, 1, {voice + "a.wav"}, 2));
  const ExsimBytes end = receive(playEndSig);
  ASSERT_EQ(end.size(), 20u);
  EXPECT_EQ(broltest__net32(end, 16), 46u);
  send(swi_, recordRequest(channel, 1, 1, voice + "r1.wav"));
  EXPECT_EQ(failure(receive(recordAnswerSig)), std::make_pair(44u, 47u)) << "the stored list says G.729 only";
  // A G.711 play stores its own list.
  const size_t startsBefore = driverGot(0x470E).size();
  send(swi_, playRequest(channel, 1, {voice + "a.wav"}, 1));
  ASSERT_TRUE(driverWaits(0x470E, startsBefore + 1));
  send(swi_, brolCalls::portCommand(stopPlaySig, audioPort, channel));
  const size_t recordersBefore = driverGot(0x4710).size();
  send(swi_, recordRequest(channel, 1, 1, voice + "r2.wav"));
  EXPECT_TRUE(silent(recordAnswerSig, 300)) << "accepted";
  EXPECT_TRUE(driverWaits(0x4710, recordersBefore + 1)) << "the DSP recorder started";
  send(swi_, brolCalls::portCommand(stopRecordSig, audioPort, channel));
  barrier();
}

TEST_F(BrolAudioPlayer, TheConnectionStateMovesByItsTable)
{
  const uint32_t channel = 31;
  send(swi_, brolCalls::allocRequest(audioPort, channel, 13));
  barrier();
  struct {
    const char* call;
    const char* state;
  } const moves[] = {
      {"connectTxTs", "3"},    {"connectTxTs", "3"},    {"connectRxTs", "1"},    {"connectRxTs", "1"},
      {"disconnectTxTs", "2"}, {"disconnectTxTs", "2"}, {"disconnectRxTs", "0"}, {"disconnectRxTs", "0"},
      {"connectRxTs", "2"},    {"connectTxTs", "1"},    {"disconnectRxTs", "3"}, {"disconnectTxTs", "0"},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.call);
    const auto got = aceCall(audioPort, channel, move.call);
    EXPECT_EQ(got.at("ok"), "1");
    EXPECT_EQ(got.at("state"), move.state);
  }
  // A state no operation sets: each operation reports it with its own number.
  const char* const operations[] = {"connectTxTs", "connectRxTs", "disconnectTxTs", "disconnectRxTs"};
  for (uint32_t which = 0; which < 4; ++which) {
    SCOPED_TRACE(operations[which]);
    ASSERT_EQ(aceCall(audioPort, channel, "strayState").at("state"), "7");
    const auto got = aceCall(audioPort, channel, operations[which]);
    EXPECT_EQ(got.at("ok"), "0");
    EXPECT_EQ(got.at("state"), "7");
    ASSERT_TRUE(exchange_->waitForReport(20328, which + 1));
    const ExchangeSimC::ReportS report = exchange_->reportsOf(20328).at(which);
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.p1, 7u);
    EXPECT_EQ(report.p3, which);
  }
}

TEST_F(BrolAudioPlayer, AFullDisconnectEndsThePlaybackAndMusicOnHoldRefusesAConnection)
{
  const uint32_t channel = 32;
  send(swi_, brolCalls::allocRequest(audioPort, channel, 13));
  barrier();
  ASSERT_EQ(aceCall(audioPort, channel, "connectTwoWay").at("state"), "1");
  size_t starts = driverGot(0x470E).size();
  send(swi_, playRequest(channel, 4, {voice + "a.wav", voice + "b.wav"}));
  ASSERT_TRUE(driverWaits(0x470E, ++starts)) << "a looped list plays in a connection";
  expectNoEndButOfAFailedStart();
  EXPECT_EQ(aceCall(audioPort, channel, "disconnectTxTs").at("state"), "2");
  EXPECT_EQ(aceCall(audioPort, channel, "disconnectRxTs").at("state"), "0");
  // The wave player has no file for the channel any more, and whatever it
  // sent before has reached the endpoint.
  barrier();
  const size_t withoutReader = exchange_->reportsOf(16680).size();
  send(wpl_, addressed(dataRequestSig, audioPort, channel, 24));
  EXPECT_TRUE(exchange_->waitForReport(16680, withoutReader + 1)) << "the wave player was stopped";
  barrier();
  EXPECT_TRUE(silent(playEndSig, 100)) << "a stopped playback sends no end";
  send(swi_, playRequest(channel, 4, {voice + "a.wav"}));
  EXPECT_EQ(failure(receive(playAnswerSig)), std::make_pair(44u, 46u)) << "no connection any more";
  // Connected again, the player is idle: a new play starts.
  ASSERT_EQ(aceCall(audioPort, channel, "connectTwoWay").at("state"), "1");
  send(swi_, playRequest(channel, 1, {voice + "b.wav"}));
  EXPECT_TRUE(driverWaits(0x470E, ++starts));
  EXPECT_TRUE(silent(playAnswerSig, 200));
  expectNoEndButOfAFailedStart();

  send(swi_, musicOnHold(voice + "a.wav"));
  ASSERT_TRUE(driverWaits(0x470E, ++starts)) << "music on hold plays";
  for (const char* call : {"connectTxTs", "connectRxTs"}) {
    SCOPED_TRACE(call);
    const auto got = aceCall(audioPort, 40, call);
    EXPECT_EQ(got.at("ok"), "0");
    EXPECT_EQ(got.at("termType"), "12");
    EXPECT_EQ(got.at("state"), "0");
  }
}

TEST_F(BrolAudioPlayer, AHeldPartyHearsTheMusicFileAndTheRetrieveFreesThePlayer)
{
  std::filesystem::create_directories(root_ + voice + "music");
  testpeers__shell("sox -n -r 8000 -c 1 -e a-law " + root_ + voice + "music/moh.wav synth 0.2 sine 500 2>&1");
  // The own node's music source: internal music, volume 3.
  ExsimBytes settings = broltest__signal(0x6C2B, 16);
  broltest__putNet16(settings, 10, exchange().localNode);
  settings[12] = 2;
  settings[13] = 3;
  send(swi_, settings);
  fakeAce("port 10 real=1");
  send(swi_, brolCalls::allocRequest(brolCalls::analogPort, 0, 1));
  send(swi_, brolCalls::allocRequest(brolCalls::isdnPort, 1, 3));
  const uint32_t id = 0x330;
  send(swi_, brolCalls::command({0x6C09, id, brolCalls::analogPort, 0, brolCalls::isdnPort, 1, 0, 0}));
  barrier();
  size_t starts = driverGot(0x470E).size();
  for (int hold = 1; hold <= 2; ++hold) {
    SCOPED_TRACE("hold " + std::to_string(hold));
    send(swi_, brolCalls::command({0x6C14, id, brolCalls::analogPort, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(driverWaits(0x470E, ++starts)) << "the player started for the held party";
    EXPECT_TRUE(std::filesystem::exists(root_ + voice + "music/used.moh.wav"));
    EXPECT_FALSE(std::filesystem::exists(root_ + voice + "music/moh.wav"));
    const ExsimBytes expected = audioOf("music/used.moh.wav");
    ASSERT_FALSE(expected.empty());
    // The file loops: what the driver got begins with it.
    const ExsimBytes played = playOut(40, expected.size());
    ASSERT_GE(played.size(), expected.size());
    EXPECT_EQ(ExsimBytes(played.begin(), played.begin() + long(expected.size())), expected);
    // The retrieve stops the music (0xA809 from the switching process to
    // itself, after the barrier's request) and frees the player's switch
    // object, so the next hold makes it again.
    send(swi_, brolCalls::command({0x6C16, id, 0, 0, 0, 0, 0, 0}));
    barrier();
    barrier();
    EXPECT_EQ(aceCall(audioPort, 40, "stopTone").count("ok"), 0u) << "no switch object left";
  }
  EXPECT_TRUE(silent(playEndSig, 100)) << "music on hold has no requester";
}

}  // namespace
