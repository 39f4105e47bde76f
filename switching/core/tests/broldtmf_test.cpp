// DTMF on a real endpoint in a call, against brol's DSP manager among the
// board's DSP side: digit jobs paced by their timeouts with the tone
// generators the driver sees, the digits of the DTMF receiver reported to
// call control, the receiver paused around a job, undelivered digits.

#include "support/brolCalls.h"

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace brolCalls;
using Clock = std::chrono::steady_clock;

const uint32_t dtmfJobSig = 0x2B01;
const uint32_t dtmfKillSig = 0x2B02;
const uint32_t dtmfDoneSig = 0x2B03;
const uint32_t startReceiverSig = 0x6C28;
const uint32_t stopReceiverSig = 0x6C29;
const uint32_t digitSig = 0x039B;
const uint32_t eventDigitSig = 0x039C;
const uint16_t setUpOpcode = 0x3F;
const uint16_t releaseOpcode = 0x3A;
// Word 0 of a tone generator that plays a DTMF sign: function 6, level 4.
const uint16_t signGeneratorWord = 6 + 4 * 64;
// Word 0 of a DTMF receiver.
const uint16_t toneDetectorWord = 5;
// The ISDN channel that sends and hears, in a call with the analog port.
const uint32_t channelA = 0, channelB = 1;

ExsimBytes job(const std::string& digits, bool confirm, uint16_t tag, uint32_t reference)
{
  ExsimBytes bytes = broltest__signal(dtmfJobSig, 32 + digits.size() + 1);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, tag);
  broltest__putNet16(bytes, 12, isdnPort);
  broltest__putNet32(bytes, 16, channelB);
  bytes[20] = confirm ? 1 : 0;
  broltest__putNet32(bytes, 24, reference);
  memcpy(bytes.data() + 28, digits.c_str(), digits.size() + 1);
  return bytes;
}

ExsimBytes startReceiver(uint32_t process, uint16_t reportPort, uint32_t reportChannel)
{
  ExsimBytes bytes = broltest__signal(startReceiverSig, 28);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, isdnPort);
  broltest__putNet32(bytes, 12, channelB);
  broltest__putNet32(bytes, 16, process);
  broltest__putNet16(bytes, 22, reportPort);
  broltest__putNet32(bytes, 24, reportChannel);
  return bytes;
}

struct SignS {
  uint16_t tone;
  long ms;  // since the request
};

class BrolDtmf : public BrolCallsTest {
 protected:
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    send(swi_, allocRequest(analogPort, channelA, 1));
    send(swi_, allocRequest(isdnPort, channelB, 3));
    send(swi_, command({0x6C09, 0x77, analogPort, channelA, isdnPort, channelB, 0, 0}));
    barrier();
    ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
  }

  // The DTMF signs the driver was told to play since that time.
  std::vector<SignS> signsSince(Clock::time_point since) const
  {
    std::vector<SignS> out;
    for (const DspPeerCommandS& c : dsps_->commands())
      if (c.at >= since && c.opcode() == setUpOpcode && !c.words.empty() && c.words[0] == signGeneratorWord)
        out.push_back({c.words.size() > 2 ? c.words[2] : uint16_t(0xFFFF),
                       long(std::chrono::duration_cast<std::chrono::milliseconds>(c.at - since).count())});
    return out;
  }

  // The DTMF receivers set up (true) and released (false) since then, in
  // order, with the DSP and channel of the last one set up.
  std::vector<bool> receiversSince(Clock::time_point since, uint8_t* dsp = nullptr, uint16_t* channel = nullptr) const
  {
    std::vector<bool> out;
    std::vector<std::pair<uint8_t, uint16_t>> held;
    for (const DspPeerCommandS& c : dsps_->commands()) {
      if (c.at < since || c.words.empty()) continue;
      if (c.opcode() == setUpOpcode && c.words[0] == toneDetectorWord) {
        out.push_back(true);
        held.emplace_back(c.dsp, c.channel());
      } else if (c.opcode() == releaseOpcode && c.words[0] == toneDetectorWord) {
        out.push_back(false);
      }
    }
    if (!held.empty() && dsp != nullptr) *dsp = held.back().first;
    if (!held.empty() && channel != nullptr) *channel = held.back().second;
    return out;
  }

  // A digit of the receiver: the DSP's key number on its channel.
  void key(uint8_t dsp, uint16_t channel, uint16_t number)
  {
    dsps_->sendRaw(dsppeer__reply(dsp, static_cast<uint16_t>(2 << 10 | channel << 4), number));
  }

  std::vector<ExsimBytes> digits() const { return exchange_->received("xaNcpProc", digitSig); }
};

}  // namespace

TEST_F(BrolDtmf, AJobPlaysEachDigitForATenthAndPausesATenth)
{
  struct {
    const char* digits;
    std::vector<uint16_t> tones;
  } const cases[] = {
      {"12", {1, 2}},
      {"", {}},
      {"aBcD", {10, 11, 12, 13}},
      {"*#0", {14, 15, 0}},
      {"E,", {15, 15}},
  };
  uint16_t tag = 0x100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    const Clock::time_point start = Clock::now();
    send(swi_, job(c.digits, true, ++tag, 0x55AA));
    const ExsimBytes done = receive(dtmfDoneSig, 3000);
    const long doneMs = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    ASSERT_EQ(done.size(), 32u) << "the done report" << program_.out() << program_.ramlog();
    EXPECT_EQ(broltest__net16(done, 8), tag);
    EXPECT_EQ(broltest__net16(done, 12), isdnPort);
    EXPECT_EQ(broltest__net32(done, 16), channelB);
    EXPECT_EQ(broltest__net32(done, 24), 0x55AAu);
    const std::vector<SignS> signs = signsSince(start);
    ASSERT_EQ(signs.size(), c.tones.size());
    for (size_t i = 0; i < signs.size(); ++i) {
      EXPECT_EQ(signs[i].tone, c.tones[i]) << "sign " << i;
      EXPECT_GE(signs[i].ms, long(200 * i) - 5) << "sign " << i;
      EXPECT_LT(signs[i].ms, long(200 * i) + 150) << "sign " << i;
    }
    EXPECT_GE(doneMs, long(200 * c.tones.size()) - 5);
    EXPECT_LT(doneMs, long(200 * c.tones.size()) + 250);
  }
}

TEST_F(BrolDtmf, ARequestDuringAJobAppendsItsDigitsAndGetsNoReportOfItsOwn)
{
  const Clock::time_point start = Clock::now();
  send(swi_, job("1", true, 1, 0));
  send(swi_, job("23", true, 2, 0));
  const ExsimBytes done = receive(dtmfDoneSig, 3000);
  ASSERT_EQ(done.size(), 32u);
  EXPECT_EQ(broltest__net16(done, 8), 1u) << "the first request's report";
  const std::vector<SignS> signs = signsSince(start);
  ASSERT_EQ(signs.size(), 3u);
  EXPECT_EQ((std::vector<uint16_t>{signs[0].tone, signs[1].tone, signs[2].tone}), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_TRUE(silent(dtmfDoneSig, 500)) << "one report";
}

TEST_F(BrolDtmf, AKilledJobStopsAndReportsNothing)
{
  const Clock::time_point start = Clock::now();
  send(swi_, job("123456", true, 1, 0));
  ASSERT_TRUE(dsps_->waitFor([&] { return signsSince(start).size() >= 2; }));
  ExsimBytes kill = broltest__signal(dtmfKillSig, 32);
  broltest__putNet16(kill, 12, isdnPort);
  broltest__putNet32(kill, 16, channelB);
  send(swi_, kill);
  barrier();
  const size_t played = signsSince(start).size();
  EXPECT_TRUE(silent(dtmfDoneSig, 800)) << "a killed job has no report";
  EXPECT_EQ(signsSince(start).size(), played) << "nothing sounds after the kill";
}

TEST_F(BrolDtmf, ReceivedDigitsGoToCallControlAsInformationMessages)
{
  const Clock::time_point start = Clock::now();
  send(swi_, startReceiver(0, 0x0123, 0x00045678));
  barrier();
  ASSERT_TRUE(silent(failureSig, 50));
  uint8_t dsp = 0;
  uint16_t channel = 0;
  ASSERT_EQ(receiversSince(start, &dsp, &channel), (std::vector<bool>{true}));
  struct {
    uint16_t key;
    char sign;
  } const cases[] = {{1, '1'}, {0, '0'}, {10, 'a'}, {13, 'd'}, {14, '*'}, {15, '#'}};
  size_t count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sign);
    key(dsp, channel, c.key);
    ASSERT_TRUE(exchange_->waitFor("xaNcpProc", digitSig, ++count));
    const ExsimBytes report = digits().back();
    ExsimBytes expected(68, 0);
    broltest__put32(expected, 0, digitSig);
    // On the master the receiver reports with the request's own port.
    broltest__putNet16(expected, 16, channelB);
    broltest__putNet16(expected, 18, 0xFFFF);
    broltest__putNet16(expected, 20, 11);
    broltest__putNet16(expected, 22, isdnPort);
    const uint8_t message[] = {0x00, 0x00, 0x7F, 0x00, 0x08, 0x00, 0x7B, 0x70, 0x02, 0x80};
    memcpy(expected.data() + 42, message, sizeof message);
    expected[52] = static_cast<uint8_t>(c.sign);
    EXPECT_EQ(report, expected);
  }
  EXPECT_TRUE(exchange_->received("xaNcpProc", eventDigitSig).empty());
}

TEST_F(BrolDtmf, AJobPausesTheReceiverUntilItEnds)
{
  const Clock::time_point start = Clock::now();
  send(swi_, startReceiver(0, 0x0123, 7));
  barrier();
  send(swi_, job("12", true, 1, 0));
  send(swi_, job("3", false, 2, 0));
  ASSERT_EQ(receive(dtmfDoneSig, 3000).size(), 32u);
  barrier();
  uint8_t dsp = 0;
  uint16_t channel = 0;
  EXPECT_EQ(receiversSince(start, &dsp, &channel), (std::vector<bool>{true, false, true}))
      << "stopped for the job, the appended digits included, and restarted after it";
  const std::vector<SignS> signs = signsSince(start);
  ASSERT_EQ(signs.size(), 3u);
  key(dsp, channel, 5);
  ASSERT_TRUE(exchange_->waitFor("xaNcpProc", digitSig, 1));
  EXPECT_EQ(broltest__net16(digits()[0], 22), isdnPort) << "the restarted receiver reports where the first did";
  EXPECT_EQ(broltest__net16(digits()[0], 16), channelB);
  EXPECT_EQ(digits()[0][52], '5');
}

TEST_F(BrolDtmf, EveryTenthUndeliveredDigitIsReported)
{
  // Process 2: no receiver asked for the digits; process 1 without its id
  // is nobody either.
  for (uint32_t process : {2u, 1u}) {
    SCOPED_TRACE(process);
    const Clock::time_point start = Clock::now();
    send(swi_, startReceiver(process, 0x0123, 7));
    barrier();
    uint8_t dsp = 0;
    uint16_t channel = 0;
    ASSERT_FALSE(receiversSince(start, &dsp, &channel).empty());
    const size_t before = exchange_->reports().size();
    for (int i = 0; i < 9; ++i) key(dsp, channel, 1);
    barrier();
    EXPECT_EQ(exchange_->reports().size(), before) << "nine digits";
    key(dsp, channel, 1);
    ASSERT_TRUE(exchange_->waitForReport(20266, process == 2 ? 1 : 2));
    const auto report = exchange_->reports().back();
    EXPECT_EQ(report.severity, 'W');
    EXPECT_EQ(report.p1, isdnPort);
    EXPECT_EQ(report.p2, 4107u);
    EXPECT_EQ(report.p3, process == 2 ? 10u : 20u);
    EXPECT_TRUE(digits().empty());
    ExsimBytes stop = broltest__signal(stopReceiverSig, 16);
    broltest__putNet16(stop, 10, isdnPort);
    broltest__putNet32(stop, 12, channelB);
    send(swi_, stop);
    barrier();
  }
}
