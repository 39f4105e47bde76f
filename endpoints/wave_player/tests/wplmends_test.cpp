// Requests never change files outside the audio directories; lengths are
// checked against the signal; a stop of the program completes the files
// being written.

#include "support/wplProgram.h"

#include <filesystem>

namespace wplmends_test {

const uint16_t port = 0x0042;
const uint16_t channel = 11;
const std::string voice = "/home/orbalin/voice/";
const std::string outside = "/home/orbalin/other/";
const WplBytes kept = {'k', 'e', 'e', 'p'};

using WavePlayerMends = WavePlayerTest;

TEST_F(WavePlayerMends, WritesOutsideTheAudioDirectoriesAreRefused)
{
  writeFile(outside + "a.wav", kept);
  writeFile(outside + "a_1.wav", kept);
  std::filesystem::create_directory_symlink(path(outside), path(voice + "dir"));
  std::filesystem::create_symlink(path(outside + "a.wav"), path(voice + "file.wav"));
  const std::string names[] = {
      voice + "../other/a.wav",
      outside + "a.wav",
      voice + "dir/a.wav",
      voice + "file.wav",
      "/zip" + voice + "../other/a.zip/a.wav",
      "relative.wav",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    record(port, channel, 1, name);
    const WplBytes answer = atSwitching(0x3C06);
    ASSERT_EQ(answer.size(), 16u);
    EXPECT_EQ(wpltest__net32(answer, 12), 46u);
    sendData(port, channel, wpltest__audio(100, 1), true);
    settle();
    EXPECT_EQ(readFile(outside + "a.wav"), kept);
  }
  EXPECT_FALSE(exists(outside + "a.zip"));

  callRecording(port, channel, 1, false, true, 1, 77, voice + "../other/a");
  const WplBytes answer = atSwitching(0x3C06);
  EXPECT_EQ(wpltest__net32(answer, 12), 55u);
  const std::vector<WplBytes> notes = requesterNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(wpltest__net32(notes[0], 8), 1u) << "error 1";
  EXPECT_EQ(wpltest__net32(notes[1], 8), 0u) << "state 0";
  EXPECT_EQ(readFile(outside + "a_1.wav"), kept);
}

TEST_F(WavePlayerMends, ANonWavFileOutsideKeepsItsNameAndOneInsideIsRenamed)
{
  writeFile(outside + "text.wav", WplBytes(600, 'a'));
  writeFile(voice + "text.wav", WplBytes(600, 'a'));
  for (const std::string& dir : {outside, voice}) {
    play(port, channel, false, {dir + "text.wav"});
    EXPECT_EQ(wpltest__net32(atSwitching(0x3C05), 12), 47u) << dir;
  }
  EXPECT_TRUE(exists(outside + "text.wav"));
  EXPECT_FALSE(exists(outside + "text.wav.illegal"));
  EXPECT_TRUE(exists(voice + "text.wav.illegal"));
}

TEST_F(WavePlayerMends, LengthsAreCheckedAgainstTheSignal)
{
  const WplBytes audio = wpltest__audio(900, 1);
  writeFile(voice + "a.wav", wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", audio}}));
  const std::string name = voice + "a.wav";
  WplBytes list(name.begin(), name.end());
  list.push_back(0);
  sendList(port, channel, false, 1, list, 0, 40);
  EXPECT_EQ(wpltest__net32(atSwitching(0x3C05), 12), 46u) << "a list that runs past the signal";

  record(port, channel, 1, voice + "rec.wav");
  sendData(port, channel, wpltest__audio(1000, 2), false, 500);
  settle();
  EXPECT_EQ(readFile(voice + "rec.wav").size(), 58u) << "a block longer than its signal is dropped";
  const WplBytes block = wpltest__audio(1000, 3);
  sendData(port, channel, block, true);
  settle();
  const WplBytes file = readFile(voice + "rec.wav");
  EXPECT_TRUE(WplBytes(file.begin() + 58, file.end()) == block);

  // A call recording whose base name does not end inside the signal.
  WplBytes request(28 + 6, 0);
  request[9] = 0x42;
  request[11] = 12;
  request[16] = 1;
  request[18] = 1;
  std::fill(request.begin() + 28, request.end(), 'x');
  ASSERT_EQ(0, testpeers__send(ctl_, wpl_, 0x3C07, static_cast<uint32_t>(request.size()),
                               {request.begin() + 4, request.end()}));
  EXPECT_EQ(wpltest__net32(atSwitching(0x3C06), 12), 55u);
  const std::vector<WplBytes> notes = requesterNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(wpltest__net32(notes[0], 8), 1u) << "error 1";
  EXPECT_EQ(wpltest__net32(notes[1], 8), 0u) << "state 0";
}

TEST_F(WavePlayerMends, ALoopTooShortForItsCodecIsRejectedWhicheverChunkComesFirst)
{
  struct Case {
    const char* name;
    uint16_t tag;
    size_t bytes;
    bool rejected;
  } cases[] = {
      {"one.wav", 6, 1, true},
      {"alaw.wav", 6, 799, true},
      {"g729.wav", 131, 99, true},
      {"enough.wav", 6, 800, false},
  };
  uint16_t nr = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WplBytes audio = wpltest__audio(c.bytes, 3);
    writeFile(voice + c.name, wpltest__riff({{"data", audio}, {"fmt ", wpltest__fmt(c.tag, 1, 8000)}}));
    const size_t before = reports(16623).size();
    play(port, nr, true, {voice + c.name});
    if (!c.rejected) {
      EXPECT_EQ(wpltest__net32(atSwitching(0x3C04), 12), 1u);
      const WplBytes got = playOut(port, nr, 2 * audio.size());
      ASSERT_GE(got.size(), 2 * audio.size());
      const auto round = static_cast<std::ptrdiff_t>(audio.size());
      EXPECT_TRUE(WplBytes(got.begin(), got.begin() + round) == audio);
      EXPECT_TRUE(WplBytes(got.begin() + round, got.begin() + 2 * round) == audio);
      ++nr;
      continue;
    }
    EXPECT_EQ(wpltest__net32(atSwitching(0x3C05), 12), 47u);
    ASSERT_TRUE(exchange_->waitForReport(16623, before + 1));
    settle();
    const auto told = reports(16623);
    ASSERT_EQ(told.size(), before + 1);
    EXPECT_EQ(told.back().p1, c.bytes);
    EXPECT_EQ(told.back().p3, 8u);
    EXPECT_TRUE(exists(voice + c.name + ".tooshort"));
    ++nr;
  }
}

TEST_F(WavePlayerMends, ALoopOfAFileShorterThanItsDataChunkSaysFailsInsteadOfReopeningItForEveryFewBytes)
{
  const WplBytes audio = wpltest__audio(10, 5);
  WplBytes file = wpltest__riff({{"fmt ", wpltest__fmt(6, 1, 8000)}, {"data", wpltest__audio(1000, 5)}});
  file.resize(44 + audio.size());
  writeFile(voice + "cut.wav", file);

  play(port, channel, false, {voice + "cut.wav"});
  EXPECT_EQ(wpltest__net32(atSwitching(0x3C04), 12), 1u);
  EXPECT_EQ(playOut(port, channel, audio.size()), audio) << "without loop it plays what there is";

  play(port, 2, true, {voice + "cut.wav"});
  EXPECT_EQ(wpltest__net32(atSwitching(0x3C04), 12), 1u);
  dataRequest(port, 2);
  EXPECT_TRUE(block(300).empty());
  EXPECT_EQ(wpltest__net32(atSwitching(0x3C05), 12), 46u);
  ASSERT_TRUE(exchange_->waitForReport(16701));
  const auto failed = reports(16700);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].p1, audio.size());
  EXPECT_EQ(failed[0].p3, 2u);
  EXPECT_TRUE(exists(voice + "cut.wav"));
}

TEST_F(WavePlayerMends, AStopOfTheProgramCompletesTheFilesBeingWritten)
{
  record(port, channel, 1, voice + "plain.wav");
  callRecording(port, 2, 1, false, true, 1, 5, voice + "call");
  for (int i = 0; i < 4; ++i) {
    sendData(port, channel, wpltest__audio(2000, static_cast<uint8_t>(i)));
    sendData(port, 2, wpltest__audio(2000, static_cast<uint8_t>(i)));
  }
  settle();
  stopProgram();
  for (const std::string& name : {voice + "plain.wav", voice + "call_1.wav"}) {
    SCOPED_TRACE(name);
    const WplBytes file = readFile(name);
    ASSERT_EQ(file.size(), 8058u);
    EXPECT_EQ(wpltest__le32(file, 54), 8000u);
    EXPECT_EQ(wpltest__le32(file, 4), 8050u);
    if (wpltest__haveSox()) {
      const std::string info = run("soxi " + path(name));
      EXPECT_NE(info.find("00:00:01.00 = 8000 samples"), std::string::npos) << info;
    }
  }
}

}  // namespace
