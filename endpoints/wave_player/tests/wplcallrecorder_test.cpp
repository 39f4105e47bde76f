// Call recordings cut into files of whole minutes, named by number or by the
// local time, with and without overlap; the requester's notifications.

#include "support/wplProgram.h"

#include "support/oselTestProgram.h"

#include <cstdio>

namespace wplcallrecorder_test {

const uint16_t port = 0x0456;
const uint16_t channel = 3;
const uint32_t reference = 0xCAFE0001;
const std::string voice = "/home/orbalin/voice/";

struct NoteS {
  uint32_t sigNo;
  uint32_t value;  // error or state
  uint16_t fileNumber;
  std::string name;
};

class WavePlayerCallRecorder : public WavePlayerTest {
 protected:
  std::vector<NoteS> notes()
  {
    std::vector<NoteS> decoded;
    for (const WplBytes& note : requesterNotes()) {
      uint32_t sigNo;
      memcpy(&sigNo, note.data(), 4);
      NoteS got{sigNo, wpltest__net32(note, 8), 0, ""};
      if (sigNo == 0x3C08) {
        EXPECT_EQ(note.size(), 20u);
        EXPECT_EQ(wpltest__net16(note, 12), port);
        EXPECT_EQ(wpltest__net16(note, 14), channel);
        EXPECT_EQ(wpltest__net32(note, 16), reference);
      } else {
        EXPECT_EQ(wpltest__net16(note, 12), port);
        EXPECT_EQ(wpltest__net16(note, 14), channel);
        EXPECT_EQ(wpltest__net16(note, 16), 0u) << "node of the simulated exchange";
        EXPECT_EQ(wpltest__net32(note, 20), reference);
        got.fileNumber = wpltest__net16(note, 18);
        if (note.size() > 28) got.name = reinterpret_cast<const char*>(note.data() + 24);
        EXPECT_EQ(note.size(), got.value == 3 ? got.name.size() + 29 : 28u);
      }
      decoded.push_back(got);
    }
    return decoded;
  }

  static std::string describe(const std::vector<NoteS>& notes)
  {
    std::string text;
    for (const NoteS& note : notes)
      text += (note.sigNo == 0x3C08 ? "error " : "state ") + std::to_string(note.value) +
              (note.name.empty() ? "" : " " + note.name + "#" + std::to_string(note.fileNumber)) + "; ";
    return text;
  }
};

TEST_F(WavePlayerCallRecorder, OneMinuteFilesAreNumberedFromTheFirstNumber)
{
  callRecording(port, channel, 1, false, true, 7, reference, voice + "rec");
  WplBytes audio;
  for (int i = 0; i < 121; ++i) {
    const WplBytes part = wpltest__audio(8000, static_cast<uint8_t>(i));
    sendData(port, channel, part);
    audio.insert(audio.end(), part.begin(), part.end());
  }
  const WplBytes last = wpltest__audio(555, 200);
  sendData(port, channel, last, true);
  audio.insert(audio.end(), last.begin(), last.end());
  const std::vector<NoteS> got = notes();
  EXPECT_EQ(describe(got),
            "state 1; state 2; state 3 " + voice + "rec_7.wav#7; state 3 " + voice + "rec_8.wav#8; state 3 " + voice +
                "rec_9.wav#9; state 4; ");
  WplBytes joined;
  for (const char* name : {"rec_7.wav", "rec_8.wav", "rec_9.wav"}) {
    SCOPED_TRACE(name);
    const WplBytes file = readFile(voice + name);
    ASSERT_GE(file.size(), 58u);
    EXPECT_EQ(wpltest__le32(file, 54), file.size() - 58);
    EXPECT_EQ(wpltest__le32(file, 4), file.size() - 8);
    joined.insert(joined.end(), file.begin() + 58, file.end());
  }
  EXPECT_EQ(readFile(voice + "rec_7.wav").size(), 58u + 480000u);
  EXPECT_EQ(readFile(voice + "rec_8.wav").size(), 58u + 480000u);
  EXPECT_TRUE(joined == audio) << "the last block is in the last file";
  if (wpltest__haveSox()) {
    const std::string info = run("soxi " + path(voice + "rec_7.wav"));
    EXPECT_NE(info.find("00:01:00.00 = 480000 samples"), std::string::npos) << info;
  }
}

TEST_F(WavePlayerCallRecorder, MinutesZeroClosesAFileWithEveryBlock)
{
  struct Case {
    bool overlap;
    // The blocks (by index, 3 the last) in files 1, 2, ...
    std::vector<std::vector<int>> files;
  } cases[] = {
      {false, {{0}, {1}, {2}, {3}, {}}},
      {true, {{0}, {0, 1}, {1, 2}, {2, 3}, {3}}},
  };
  uint16_t nr = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overlap ? "overlap" : "no overlap");
    const std::string base = voice + (c.overlap ? "over" : "plain");
    callRecording(port, channel, 0, c.overlap, true, 1, reference, base);
    std::vector<WplBytes> blocks;
    for (int i = 0; i < 4; ++i) {
      blocks.push_back(wpltest__audio(1000, static_cast<uint8_t>(nr * 10 + i)));
      sendData(port, channel, blocks.back(), i == 3);
    }
    const std::vector<NoteS> got = notes();
    ASSERT_EQ(got.size(), 2 + c.files.size() + 1) << describe(got);
    for (size_t f = 0; f < c.files.size(); ++f) {
      const std::string name = base + "_" + std::to_string(f + 1) + ".wav";
      EXPECT_EQ(got[2 + f].name, name);
      WplBytes expected;
      for (int b : c.files[f]) expected.insert(expected.end(), blocks[b].begin(), blocks[b].end());
      const WplBytes file = readFile(name);
      ASSERT_GE(file.size(), 58u) << name;
      EXPECT_TRUE(WplBytes(file.begin() + 58, file.end()) == expected) << name;
      EXPECT_EQ(wpltest__le32(file, 54), expected.size()) << name;
    }
    ++nr;
  }
}

class WavePlayerCallRecorderClock : public WavePlayerCallRecorder {
 protected:
  std::vector<std::string> extraEnvironment() const override { return {"WPLTEST_CLOCK=20240131235959"}; }
};

TEST_F(WavePlayerCallRecorderClock, FilesWithoutNumbersCarryTheLocalTime)
{
  callRecording(port, channel, 1, false, false, 5, reference, voice + "rec");
  sendData(port, channel, wpltest__audio(4000, 1), true);
  const std::vector<NoteS> got = notes();
  EXPECT_EQ(describe(got), "state 1; state 2; state 3 " + voice + "rec_20240131_235959.wav#5; state 4; ");
  EXPECT_EQ(readFile(voice + "rec_20240131_235959.wav").size(), 4058u);
}

TEST_F(WavePlayerCallRecorder, AFileDeletedFromOutsideIsReported)
{
  callRecording(port, channel, 0, false, true, 1, reference, voice + "gone");
  settle();
  ASSERT_EQ(std::remove(path(voice + "gone_1.wav").c_str()), 0);
  sendData(port, channel, wpltest__audio(1000, 1));
  ASSERT_TRUE(exchange_->waitForReport(16624, 2));
  EXPECT_EQ(describe(notes()), "state 1; state 2; error 3; error 2; error 4; ");
  const auto gone = reports(16624);
  EXPECT_EQ(gone[0].p1, 2u) << "ENOENT";
  EXPECT_EQ(gone[0].p3, 0xFFFFFFFFu);
  sendData(port, channel, wpltest__audio(1000, 2));
  EXPECT_EQ(describe(notes()), "error 3; error 2; error 4; ") << "the recorder goes on taking blocks";
  stop(port, channel);
  EXPECT_EQ(describe(notes()), "error 2; state 4; ");
}

TEST_F(WavePlayerCallRecorder, ARecordingWithoutBlocksEndsSilently)
{
  callRecording(port, channel, 1, false, true, 1, reference, voice + "quiet");
  EXPECT_EQ(describe(notes()), "state 1; ");
  stop(port, channel);
  EXPECT_EQ(describe(notes()), "");
  const WplBytes file = readFile(voice + "quiet_1.wav");
  ASSERT_EQ(file.size(), 58u);
  EXPECT_EQ(wpltest__le32(file, 4), 50u);
  EXPECT_EQ(wpltest__le32(file, 54), 0u);
}

TEST_F(WavePlayerCallRecorder, TheFacadeStartsAndStopsAndTheObserverDecodes)
{
  const std::string base = voice + "fac";
  WplBytes start = {0x01, 0x77, 0, 0};
  start.insert(start.end(), base.begin(), base.end());
  start.push_back(0);
  ASSERT_EQ(0, testpeers__send(ctl_, facadeUser_, 0x7701, static_cast<uint32_t>(start.size()),
                               {start.begin() + 4, start.end()}));
  ASSERT_TRUE(oseltest__eventually([&] { return exists(voice + "fac_4.wav"); }));
  sendData(port, channel, wpltest__audio(1000, 1));
  settle();
  ASSERT_EQ(0, testpeers__send(ctl_, facadeUser_, 0x7702, 4));
  const std::string prefix = "port=1110 channel=3 node=0 number=";
  ASSERT_TRUE(oseltest__eventually([&] { return out().find("note state=4 ") != std::string::npos; })) << out();
  const std::string printed = out();
  EXPECT_NE(printed.find("facade start=1"), std::string::npos);
  EXPECT_NE(printed.find("facade stop=1"), std::string::npos);
  EXPECT_NE(printed.find("note state=1 " + prefix + "0 reference=99 name=\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("note state=2 " + prefix + "0 reference=99 name=\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("note state=3 " + prefix + "4 reference=99 name=" + base + "_4.wav\n"), std::string::npos)
      << printed;
  EXPECT_EQ(readFile(voice + "fac_4.wav").size(), 1058u);
}

}  // namespace
