// Recording into one file: the 58-byte header completed on close, the codec
// in the format tag, a recording without blocks, a short write.

#include "support/wplProgram.h"

#include <sys/resource.h>

namespace wplrecord_test {

const uint16_t port = 0x0123;
const uint16_t channel = 7;
const std::string voice = "/home/orbalin/voice/";

using WavePlayerRecord = WavePlayerTest;

TEST_F(WavePlayerRecord, EightThousandALawBytesMakeAOneSecondFile)
{
  record(port, channel, 1, voice + "alaw.wav");
  record(port, 8, 3, voice + "g729.wav");
  WplBytes audio;
  for (uint8_t i = 0; i < 4; ++i) {
    const WplBytes part = wpltest__audio(2000, i);
    sendData(port, channel, part, i == 3);
    sendData(port, 8, part, i == 3);
    audio.insert(audio.end(), part.begin(), part.end());
  }
  settle();
  const WplBytes file = readFile(voice + "alaw.wav");
  ASSERT_EQ(file.size(), 8058u);
  EXPECT_EQ(wpltest__le32(file, 4), 8050u);
  EXPECT_EQ(wpltest__le16(file, 20), 6u);
  EXPECT_EQ(wpltest__le32(file, 46), 240000u) << "the fact value stays";
  EXPECT_EQ(wpltest__le32(file, 54), 8000u);
  EXPECT_EQ(WplBytes(file.begin() + 58, file.end()), audio);
  if (wpltest__haveSox()) {
    const std::string info = run("soxi " + path(voice + "alaw.wav"));
    EXPECT_NE(info.find("Sample Rate    : 8000"), std::string::npos) << info;
    EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
    EXPECT_NE(info.find("A-law"), std::string::npos) << info;
    EXPECT_NE(info.find("00:00:01.00 = 8000 samples"), std::string::npos) << info;
  }
  WplBytes g729 = readFile(voice + "g729.wav");
  ASSERT_EQ(g729.size(), file.size());
  EXPECT_EQ(wpltest__le16(g729, 20), 131u);
  g729[20] = 6;
  EXPECT_TRUE(g729 == file) << "codec 3 changes only the tag";
  EXPECT_TRUE(atSwitching(0x3C06, 300).empty());
}

TEST_F(WavePlayerRecord, ARecordingWithoutBlocksLeavesAnEmptyCompletedFile)
{
  record(port, channel, 1, voice + "none.wav");
  stop(port, channel);
  settle();
  const WplBytes file = readFile(voice + "none.wav");
  ASSERT_EQ(file.size(), 58u);
  EXPECT_EQ(WplBytes(file.begin(), file.begin() + 4), (WplBytes{'R', 'I', 'F', 'F'}));
  EXPECT_EQ(wpltest__le32(file, 4), 50u);
  EXPECT_EQ(wpltest__le32(file, 54), 0u);
}

TEST_F(WavePlayerRecord, AShortWriteIsAnsweredOnceAndLaterBlocksAreReported)
{
  record(port, channel, 1, voice + "full.wav");
  settle();
  // A file system that has room for the header and 1000 bytes more.
  const rlimit limit = {58 + 1000, 58 + 1000};
  ASSERT_EQ(prlimit(programPid(), RLIMIT_FSIZE, &limit, nullptr), 0);
  for (uint8_t i = 0; i < 4; ++i) sendData(port, channel, wpltest__audio(800, i));
  const WplBytes failed = atSwitching(0x3C06);
  ASSERT_EQ(failed.size(), 16u);
  EXPECT_EQ(wpltest__net16(failed, 8), port);
  EXPECT_EQ(wpltest__net16(failed, 10), channel);
  EXPECT_EQ(wpltest__net32(failed, 12), 46u);
  ASSERT_TRUE(exchange_->waitForReport(16621, 2));
  settle();
  EXPECT_TRUE(atSwitching(0x3C06, 300).empty()) << "one answer only";
  const auto writeFailed = reports(16624);
  ASSERT_EQ(writeFailed.size(), 1u);
  EXPECT_EQ(writeFailed[0].p1, 200u) << "bytes written";
  EXPECT_EQ(writeFailed[0].p2, 800u);
  EXPECT_EQ(writeFailed[0].p3, 0u);
  const auto dropped = reports(16621);
  ASSERT_EQ(dropped.size(), 2u) << "one per later block";
  EXPECT_EQ(dropped[0].severity, 'W');
  EXPECT_EQ(dropped[0].p1, 0u) << "the file is open";
  EXPECT_EQ(readFile(voice + "full.wav").size(), 1058u);
}

}  // namespace
