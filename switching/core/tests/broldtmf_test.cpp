// DTMF jobs on a real endpoint (ISDN) in a call, against brol's DSP manager
// among the board's DSP side: the digits paced by their timeouts, as the
// tone generators the driver is told to play, the done report, a request
// that appends to a running job, a killed job.

#include "support/brolCadence.h"
#include "support/brolCalls.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace broldtmf_test {

using namespace brolCalls;
using Clock = std::chrono::steady_clock;

const uint32_t dtmfJobSig = 0x2B01;
const uint32_t dtmfKillSig = 0x2B02;
const uint32_t dtmfDoneSig = 0x2B03;
const uint16_t setUpOpcode = 0x3F;
// Word 0 of a tone generator that plays a DTMF sign: function 6, level 4.
const uint16_t signGeneratorWord = 6 + 4 * 64;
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

struct SignS {
  uint16_t tone;
  double ms;  // since the request
};

class BrolDtmf : public BrolCallsTest {
 protected:
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    fakeAce("port 10 real=1");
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
                       std::chrono::duration<double, std::milli>(c.at - since).count()});
    return out;
  }

};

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
  // Each job's signs and its report, timed from its request: a sign and its
  // pause take two steps of 100 ms, each a timer and two exchanges with the
  // DSP manager (the sign's start: its generator taken and connected; its
  // stop: disconnected and given back). Late by as much as the machine
  // makes two such steps late beside them, and by the time the first sign
  // took to reach the DSP side, which each later one takes again.
  std::vector<std::vector<double>> runs;
  std::vector<double> firstSignsMs;
  const auto steps = testpeers__timerStepsBeside(100, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    const Clock::time_point start = Clock::now();
    send(swi_, job(c.digits, true, ++tag, 0x55AA));
    const ExsimBytes done = receive(dtmfDoneSig, brolTestPatienceMs);
    const double doneMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ASSERT_EQ(done.size(), 32u) << "the done report";
    EXPECT_EQ(broltest__net16(done, 8), tag);
    EXPECT_EQ(broltest__net16(done, 12), isdnPort);
    EXPECT_EQ(broltest__net32(done, 16), channelB);
    EXPECT_EQ(broltest__net32(done, 24), 0x55AAu);
    // The DSP manager answers once a command is queued: the last signs may
    // reach the DSP side after the report.
    EXPECT_TRUE(dsps_->waitFor([&] { return signsSince(start).size() >= c.tones.size(); }));
    const std::vector<SignS> signs = signsSince(start);
    ASSERT_EQ(signs.size(), c.tones.size());
    std::vector<double> sinceMs;
    for (size_t i = 0; i < signs.size(); ++i) {
      EXPECT_EQ(signs[i].tone, c.tones[i]) << "sign " << i;
      sinceMs.push_back(signs[i].ms);
    }
    if (!signs.empty()) {
      sinceMs.push_back(doneMs);
      runs.push_back(sinceMs);
      firstSignsMs.push_back(signs[0].ms);
    }
  }
  EXPECT_EQ("", broltest__cadence(runs, {200}, 2 * steps->stop().medianMs + testtime__median(firstSignsMs)));
}

TEST_F(BrolDtmf, ARequestDuringAJobAppendsItsDigitsAndGetsNoReportOfItsOwn)
{
  const Clock::time_point start = Clock::now();
  send(swi_, job("1", true, 1, 0));
  send(swi_, job("23", true, 2, 0));
  const ExsimBytes done = receive(dtmfDoneSig, brolTestPatienceMs);
  ASSERT_EQ(done.size(), 32u);
  EXPECT_EQ(broltest__net16(done, 8), 1u) << "the first request's report";
  EXPECT_TRUE(dsps_->waitFor([&] { return signsSince(start).size() >= 3; })) << "the signs may come after it";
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
  // A sign started before the kill may reach the DSP side after it.
  ASSERT_TRUE(dsps_->awaitQuiet()) << "the manager's commands come to rest";
  const size_t played = signsSince(start).size();
  EXPECT_TRUE(silent(dtmfDoneSig, 800)) << "a killed job has no report";
  EXPECT_EQ(signsSince(start).size(), played) << "nothing sounds after the kill";
}

}  // namespace
