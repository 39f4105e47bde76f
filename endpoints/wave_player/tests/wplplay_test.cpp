// Playback: WAV files made with sox and by hand, fed block by block to the
// DSP driver; rejected files; lists and loops; the map of device addresses.

#include "support/wplProgram.h"

#include <cstring>

namespace wplplay_test {

const uint16_t port = 0x0077;
const uint16_t channel = 40;
const std::string voice = "/home/orbalin/voice/";

WplBytes slice(const WplBytes& bytes, size_t from, size_t to)
{
  return WplBytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

class WavePlayerPlay : public WavePlayerTest {
 protected:
  // An A-law file of `samples` samples made by sox; its audio bytes.
  WplBytes soxALaw(const std::string& name, size_t samples)
  {
    const std::string file = path(voice + name);
    run("sox -r 8000 -n -e a-law -r 8000 -c 1 " + file + " synth " + std::to_string(samples) + "s sine 440");
    const WplBytes bytes = readFile(voice + name);
    const size_t audio = std::stoul(run("soxi -s " + file));
    if (bytes.size() < audio) return {};
    return WplBytes(bytes.end() - static_cast<long>(audio), bytes.end());
  }

  // The 0x3C04 or 0x3C05 at the switching process: its value, -1 without.
  int64_t answer(uint32_t sigNo, uint32_t limitMs = testwait__patienceMs)
  {
    const WplBytes got = atSwitching(sigNo, limitMs);
    if (got.size() != 16) return -1;
    EXPECT_EQ(wpltest__net16(got, 8), port);
    EXPECT_EQ(wpltest__net16(got, 10), channel);
    return wpltest__net32(got, 12);
  }
};

TEST_F(WavePlayerPlay, AnALawFileFromSoxPlaysInBlocksAndEndsWhenTheDriverHasPlayedIt)
{
  if (!wpltest__haveSox()) GTEST_SKIP() << "sox is not installed";
  const WplBytes audio = soxALaw("tone.wav", 40000);
  ASSERT_EQ(audio.size(), 40000u);
  ASSERT_EQ(readFile(voice + "tone.wav").size(), 58u + 40000u) << "sox puts the audio at 58";
  play(port, channel, false, {voice + "tone.wav"});
  EXPECT_EQ(answer(0x3C04), 1) << "A-law";
  dataRequest(port, channel, 0xBEEF, 0x1122334455667788ull);
  const WplBytes first = block();
  ASSERT_EQ(first.size(), 40u + 16384u);
  uint64_t value64;
  uint16_t value16, portRef, channelNr;
  memcpy(&value64, first.data() + 16, 8);
  memcpy(&portRef, first.data() + 24, 2);
  memcpy(&channelNr, first.data() + 26, 2);
  memcpy(&value16, first.data() + 28, 2);
  EXPECT_EQ(value64, 0x1122334455667788ull) << "echoed";
  EXPECT_EQ(value16, 0xBEEF) << "echoed";
  EXPECT_EQ(portRef, port) << "host order";
  EXPECT_EQ(channelNr, channel);
  WplBytes played = slice(first, 36, 36 + 16384);
  size_t blocks = 0;
  const WplBytes rest = playOut(port, channel, audio.size() - played.size(), &blocks);
  played.insert(played.end(), rest.begin(), rest.end());
  EXPECT_EQ(blocks, 2u);
  ASSERT_EQ(played.size(), audio.size());
  EXPECT_TRUE(played == audio);
  dataRequest(port, channel);
  EXPECT_TRUE(block(500).empty()) << "nothing after the last block";
  EXPECT_EQ(answer(0x3C05, 300), -1) << "no end before the driver has played it";
  this->played(port, channel);
  EXPECT_EQ(answer(0x3C05), 70);
}

TEST_F(WavePlayerPlay, HandBuiltFilesPlayTheirDataChunkOnly)
{
  const WplBytes audio = wpltest__audio(20000, 1);
  const WplBytes trailer = wpltest__audio(300, 2);
  struct Case {
    const char* name;
    WplBytes file;
    uint32_t codec;
  } cases[] = {
      {"standard44.wav", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", audio}}), 1},
      {"dataFirst.wav", wpltest__riff({{"data", audio}, {"fmt ", wpltest__fmt(6, 1, 8000)}}), 1},
      {"g729.wav",
       wpltest__riff({{"fmt ", wpltest__fmt(131, 1, 8000, 18)}, {"fact", WplBytes(4, 0)}, {"data", audio}}), 3},
      {"trailer.wav",
       wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"LIST", WplBytes(1001, 'x')}, {"data", audio},
                      {"LIST", trailer}}),
       1},
  };
  ASSERT_EQ(cases[0].file.size(), 44u + audio.size());
  uint16_t nr = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(voice + c.name, c.file);
    play(port, nr, false, {voice + c.name});
    const WplBytes started = atSwitching(0x3C04);
    ASSERT_EQ(started.size(), 16u);
    EXPECT_EQ(wpltest__net32(started, 12), c.codec);
    EXPECT_EQ(playOut(port, nr, audio.size()), audio);
    dataRequest(port, nr);
    EXPECT_TRUE(block(300).empty());
    ++nr;
  }
}

TEST_F(WavePlayerPlay, RejectedFilesAreRenamedAndAnsweredWith47)
{
  if (!wpltest__haveSox()) GTEST_SKIP() << "sox is not installed";
  run("sox -r 8000 -n -e signed -b 16 -r 8000 -c 1 " + path(voice + "pcm.wav") + " synth 0.1 sine 440");
  run("sox -r 8000 -n -e a-law -r 16000 -c 1 " + path(voice + "fast.wav") + " synth 0.1 sine 440");
  run("sox -r 8000 -n -e a-law -r 8000 -c 2 " + path(voice + "stereo.wav") + " synth 0.1 sine 440");
  run("sox -r 8000 -n -e a-law -r 8000 -c 1 " + path(voice + "short.wav") + " synth 799s sine 440");
  writeFile(voice + "text.wav", WplBytes(600, 'a'));
  writeFile(voice + "empty.wav", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", {}}}));
  struct Case {
    const char* name;
    bool loop;
    uint16_t code;
    uint32_t p1, p2, p3;
    const char* suffix;
  } cases[] = {
      {"pcm.wav", false, 16622, 1, 1, 8000, ".illegal"},
      {"fast.wav", false, 16622, 6, 1, 16000, ".illegal"},
      {"stereo.wav", false, 16622, 6, 2, 8000, ".illegal"},
      {"text.wav", false, 16623, 0, 0, 7, ".illegal"},
      {"empty.wav", false, 16623, 0, 0, 0, ".illegal"},
      {"short.wav", true, 16623, 799, 0, 8, ".tooshort"},
  };
  size_t round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = exchange_->reports().size();
    ++round;
    play(port, channel, c.loop, {voice + c.name});
    EXPECT_EQ(answer(0x3C05), 47);
    ASSERT_TRUE(exchange_->waitForReport(16702, 2 * round));
    const auto got = exchange_->reports();
    ASSERT_GE(got.size(), before + 3);
    EXPECT_EQ(got[before].code, c.code);
    EXPECT_EQ(got[before].p1, c.p1);
    EXPECT_EQ(got[before].p2, c.p2);
    EXPECT_EQ(got[before].p3, c.p3);
    EXPECT_FALSE(exists(voice + c.name));
    EXPECT_TRUE(exists(voice + c.name + c.suffix));
    stop(port, channel);
  }
  // The 16-character stretch of a long name, from character length - 20.
  const auto rejected = reports(16702);
  const std::string name = voice + "short.wav";
  const std::string stretch = name.substr(name.size() - 20, 16);
  const auto pack = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(static_cast<uint8_t>(stretch[at + i])) << (8 * i);
    return value;
  };
  ASSERT_GE(rejected.size(), 2u);
  const auto& a = rejected[rejected.size() - 2];
  const auto& b = rejected.back();
  EXPECT_EQ(a.p1, port & 0xFFu);
  EXPECT_EQ(a.p2, channel & 0xFFu);
  EXPECT_EQ(a.p3, pack(0));
  EXPECT_EQ(b.p1, pack(4));
  EXPECT_EQ(b.p2, pack(8));
  EXPECT_EQ(b.p3, pack(12));

  run("sox -r 8000 -n -e a-law -r 8000 -c 1 " + path(voice + "short2.wav") + " synth 799s sine 440");
  play(port, channel, false, {voice + "short2.wav"});
  EXPECT_EQ(answer(0x3C04), 1) << "without loop the short file plays";
  EXPECT_EQ(playOut(port, channel, 799).size(), 799u);
}

TEST_F(WavePlayerPlay, AMissingFileAndAListWithoutItsNulAreAnswered)
{
  play(port, channel, false, {voice + "none.wav"});
  EXPECT_EQ(answer(0x3C05), 48);
  ASSERT_TRUE(exchange_->waitForReport(16682));
  const auto missing = reports(16682).back();
  EXPECT_EQ(missing.p1, port & 0xFFu);
  EXPECT_EQ(missing.p2, channel & 0xFFu);
  EXPECT_EQ(missing.p3, uint32_t('/' | 'h' << 8 | 'o' << 16 | 'm' << 24)) << "the name's first four characters";

  writeFile(voice + "a.wav", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", wpltest__audio(900, 3)}}));
  const std::string name = voice + "a.wav";
  sendList(port, channel, false, 1, WplBytes(name.begin(), name.end()));
  EXPECT_EQ(answer(0x3C05), 46) << "a list not ended by NUL";
  EXPECT_TRUE(exchange_->waitForReport(16682, 2));
}

TEST_F(WavePlayerPlay, ListsPlayInOrderAndLoopBackToTheFirstFile)
{
  std::vector<WplBytes> audio;
  std::vector<std::string> names;
  for (uint8_t i = 0; i < 3; ++i) {
    audio.push_back(wpltest__audio(10000 + 3000 * i, static_cast<uint8_t>(10 + i)));
    names.push_back(voice + "part" + std::to_string(i) + ".wav");
    writeFile(names.back(), wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", audio.back()}}));
  }
  WplBytes all;
  for (const WplBytes& part : audio) all.insert(all.end(), part.begin(), part.end());

  play(port, channel, false, names);
  EXPECT_EQ(answer(0x3C04), 1);
  EXPECT_EQ(playOut(port, channel, all.size()), all);
  dataRequest(port, channel);
  EXPECT_TRUE(block(300).empty()) << "the end after the third file";

  play(port, 2, true, names);
  EXPECT_EQ(wpltest__net32(atSwitching(0x3C04), 12), 1u);
  const WplBytes twice = playOut(port, 2, 2 * all.size() + 500);
  ASSERT_GE(twice.size(), 2 * all.size());
  EXPECT_TRUE(slice(twice, 0, all.size()) == all);
  EXPECT_TRUE(slice(twice, all.size(), 2 * all.size()) == all);
}

TEST_F(WavePlayerPlay, OneFileLoopsAtItsAudioOffset)
{
  const WplBytes audio = wpltest__audio(7001, 4);
  writeFile(voice + "loop.wav", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000, 18)}, {"fact", WplBytes(4, 9)},
                                               {"data", audio}, {"junk", WplBytes(64, 0xEE)}}));
  play(port, channel, true, {voice + "loop.wav"});
  EXPECT_EQ(answer(0x3C04), 1);
  const WplBytes got = playOut(port, channel, 5 * audio.size());
  ASSERT_GE(got.size(), 5 * audio.size());
  for (size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(slice(got, i * audio.size(), (i + 1) * audio.size()) == audio) << "round " << i;
}

TEST_F(WavePlayerPlay, AScrambledNameUnderTmpIsReadFromRun)
{
  const WplBytes audio = wpltest__audio(3000, 5);
  writeFile("/run/scramb/x.dat", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", audio}}));
  play(port, channel, false, {"/tmp/scramb/x.dat"});
  EXPECT_EQ(answer(0x3C04), 1);
  EXPECT_EQ(playOut(port, channel, audio.size()), audio);
}

TEST_F(WavePlayerPlay, TheMapKeepsOneObjectPerAddress)
{
  const WplBytes first = wpltest__audio(30000, 6);
  const WplBytes second = wpltest__audio(5000, 7);
  writeFile(voice + "first.wav", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", first}}));
  writeFile(voice + "second.wav", wpltest__riff({{"fmt ", wpltest__fmt(131, 1, 8000)}, {"data", second}}));
  play(port, channel, false, {voice + "first.wav"});
  EXPECT_EQ(answer(0x3C04), 1);
  EXPECT_EQ(playOut(port, channel, 16384).size(), 16384u);
  play(port, channel, false, {voice + "second.wav"});
  EXPECT_EQ(answer(0x3C04), 3) << "the second play replaces the first";
  ASSERT_TRUE(exchange_->waitForReport(16681));
  EXPECT_EQ(reports(16681).back().p1, port);
  EXPECT_EQ(reports(16681).back().p2, channel);
  EXPECT_EQ(reports(16681).back().p3, 0u);
  EXPECT_EQ(playOut(port, channel, second.size()), second);

  stop(port, 9);
  sendAddressed(0x3C03, port, channel);
  stop(port, channel);
  dataRequest(port, channel);
  ASSERT_TRUE(exchange_->waitForReport(16680)) << "a data request without reader";
  EXPECT_EQ(reports(16680).back().p1, port);
  EXPECT_EQ(reports(16680).back().p2, channel);
  EXPECT_EQ(reports(16680).back().p3, 0u);
  EXPECT_TRUE(block(300).empty());
  sendData(port, channel, wpltest__audio(100, 1));
  played(port, channel);
  settle();
  EXPECT_EQ(answer(0x3C05, 300), -1) << "an end of play without reader is dropped";
  EXPECT_EQ(reports(16681).size(), 1u);
  EXPECT_EQ(exchange_->reports().size(), 2u) << "16681 and 16680 only";
}

}  // namespace
