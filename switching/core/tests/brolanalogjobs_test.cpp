// The analog line's jobs that answer later, through the switching process
// against brol's DSP manager and the board's DSP side: the FSK packet job
// with its tone, pause and FSK message (on and off hook, confirmed by the
// DSP or not, ended by the endpoint's end, started twice, its tone
// refused, a length beyond its signal), the alert job, the FSK modulator's
// confirmation and the FSK sender's.

#include "support/brolAnalog.h"
#include "support/brolCadence.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brolanalogjobs_test {

using namespace brolAnalog;

const uint32_t fskCompletedSig = 0x6C31;
const uint32_t alertCompletedSig = 0x6C34;
const uint32_t packetCompleteSig = 0x6C38;
const uint32_t fskSentSig = 0x4734;
const uint32_t toneStartRecord = 32;
const uint32_t toneStopRecord = 33;
const uint16_t setUpOpcode = 0x3F, releaseOpcode = 0x3A;
const uint16_t toneGeneratorFunction = 6;
// The message behind the FSK driver command's head, its length before it.
const size_t fskLengthAt = 40, fskBytesAt = 42;
const std::string packet("\x80\x05\x02\x03" "123" "\xE0", 8);

double msSince(RequesterClock::time_point from, std::chrono::steady_clock::time_point to)
{
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class BrolAnalogJobs : public BrolAnalogTest {
 protected:
  std::string fskBytes(const DspPeerEventS& message) const
  {
    const uint16_t length = dsppeer__get<uint16_t>(message.bytes, fskLengthAt);
    if (message.bytes.size() < fskBytesAt + length) return "";
    return std::string(message.bytes.begin() + fskBytesAt, message.bytes.begin() + fskBytesAt + length);
  }

  // The first tone generator set up at the DSP from since on, and its
  // release; empty when they did not come.
  std::vector<DspPeerCommandS> toneGenerator(std::chrono::steady_clock::time_point since) const
  {
    const std::vector<DspPeerCommandS> commands = dsps_->commands();
    for (size_t i = 0; i < commands.size(); ++i) {
      const DspPeerCommandS& setUp = commands[i];
      if (setUp.at < since || setUp.opcode() != setUpOpcode || setUp.words.empty() ||
          (setUp.words[0] & 63) != toneGeneratorFunction)
        continue;
      for (size_t j = i + 1; j < commands.size(); ++j)
        if (commands[j].opcode() == releaseOpcode && commands[j].channel() == setUp.channel())
          return {setUp, commands[j]};
      return {};
    }
    return {};
  }

  // The first set-up at the DSP from since on.
  double setUpAfter(std::chrono::steady_clock::time_point since) const
  {
    for (const DspPeerCommandS& command : dsps_->commands())
      if (command.at >= since && command.opcode() == setUpOpcode) return msSince(since, command.at);
    return -1;
  }

  void expectComplete(const RequesterSignalS& done, uint16_t portRef, bool autonomous, bool sent) const
  {
    EXPECT_EQ(done.bytes.size(), 20u);
    EXPECT_EQ(done.net16(8), portRef);
    EXPECT_EQ(done.net32(12), 0u);
    EXPECT_EQ(done.bytes[16], autonomous ? 1 : 0);
    EXPECT_EQ(done.bytes[17], sent ? 1 : 0);
  }
};

struct PacketCaseS {
  const char* what;
  bool onHook;
  uint32_t tone;
  long alertMs;
  long pauseMs;
};

TEST_F(BrolAnalogJobs, AnFskPacketPlaysTheAlertPausesAndSendsThePacket)
{
  dsps_->setFskSentAnswer(0);
  allocate(subscriberPort, 0, 1);
  const std::vector<PacketCaseS> cases = {{"on hook", true, 17, 100, 480}, {"off hook", false, 28, 80, 50}};
  // Five packets of each hook state, taken in turns so that the machine's
  // load falls on both alike, and each step judged by the median of its
  // periods: the wait, the alert and the pause, each timed from the request
  // as it left, as the switch monitor saw the alert start and stop and the
  // DSP side the message arrive. Beside them, steps of a timer and two
  // exchanges, as each of the job's steps is, for how late the machine ends
  // such a step now.
  std::vector<std::vector<std::vector<double>>> runs(cases.size());
  std::vector<double> exchangesMs;
  const auto steps = testpeers__timerStepsBeside(100, 2);
  size_t completed = 0;
  for (int packetNo = 0; packetNo < 5; ++packetNo)
    for (size_t caseNo = 0; caseNo < cases.size(); ++caseNo) {
      const PacketCaseS& c = cases[caseNo];
      SCOPED_TRACE(c.what);
      const size_t starts = aceRecords(toneStartRecord).size();
      const size_t stops = aceRecords(toneStopRecord).size();
      const size_t messages = fskMessages().size();
      requester_.send(requester::packetStart(subscriberPort, 0, false, c.onHook, packet));
      ASSERT_TRUE(requester_.waitFor(packetCompleteSig, ++completed));
      const auto sent = requester_.lastSentAt();
      expectComplete(requester_.received(packetCompleteSig).back(), subscriberPort, false, true);
      const auto start = aceRecords(toneStartRecord);
      const auto stop = aceRecords(toneStopRecord);
      const auto fsk = fskMessages();
      ASSERT_EQ(start.size(), starts + 1);
      ASSERT_EQ(stop.size(), stops + 1);
      ASSERT_EQ(fsk.size(), messages + 1);
      EXPECT_EQ(start.back().value, c.tone);
      EXPECT_EQ(fskBytes(fsk.back()), packet) << "the packet as given, checksum included";
      EXPECT_LE(start.back().at, stop.back().at) << "the alert stops after it started";
      runs[caseNo].push_back(
          {0, msSince(sent, start.back().at), msSince(sent, stop.back().at), msSince(sent, fsk.back().at)});
      // One exchange with the DSP manager: the sender's set-up after its
      // message, which went to the DSP side straight.
      ASSERT_TRUE(dsps_->waitFor([&] { return setUpAfter(fsk.back().at) >= 0; })) << "the sender's set-up";
      exchangesMs.push_back(setUpAfter(fsk.back().at));
    }
  // Between a timer and what is seen the endpoint does up to two exchanges
  // with the DSP manager or the port's hardware, and the machine may end
  // each step as late as the steps beside it.
  const double referenceLateMs = 2 * testtime__median(exchangesMs) + steps->stop().medianMs;
  const PacketCaseS& onHook = cases[0];
  EXPECT_EQ("", broltest__cadence(runs[0], {200, double(onHook.alertMs), double(onHook.pauseMs)}, referenceLateMs))
      << onHook.what;
  // The off-hook pause takes the on-hook pause's path with a tenth of its
  // timer, whose share leaves no room for the path: the off-hook steps may
  // be as late as the on-hook pause came in the same turns.
  std::vector<double> onHookPausesMs;
  for (const std::vector<double>& run : runs[0]) onHookPausesMs.push_back(run[3] - run[2]);
  const PacketCaseS& offHook = cases[1];
  EXPECT_EQ("", broltest__cadence(runs[1], {200, double(offHook.alertMs), double(offHook.pauseMs)},
                                  std::max(referenceLateMs, testtime__lateness(onHookPausesMs, onHook.pauseMs))))
      << offHook.what;
}

TEST_F(BrolAnalogJobs, AnUnconfirmedAutonomousPacketEndsAfterTwoSecondsAndReleasesItsEndpoint)
{
  const auto sent = RequesterClock::now();
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet));
  ASSERT_TRUE(broltest__eventually([&] { return fskMessages().size() == 1; }));
  // How late the kernel ends a wait of the guard's length now, while the
  // guard runs.
  TestPeerTimeoutC reference(2000);
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 1));
  const RequesterSignalS done = requester_.received(packetCompleteSig).back();
  expectComplete(done, subscriberPort, true, true);
  // Never before the steps before it and the guard, counted from the request;
  // late also by the time until the message reached the DSP side, after
  // which the guard runs.
  const double messageMs = msSince(sent, fskMessages()[0].at);
  EXPECT_GE(msSince(sent, done.at), 200 + 100 + 480 + 2000);
  EXPECT_EQ("", testtime__once(msSince(sent, done.at), 2000, reference.lateMs() + messageMs));
  EXPECT_EQ(containerDump(), "0 analogue objects found") << "the endpoint made for the packet is gone";
}

TEST_F(BrolAnalogJobs, AnEndpointThatGoesDuringItsPacketReportsItUnsent)
{
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet));
  ASSERT_TRUE(broltest__eventually([&] { return !aceRecords(toneStartRecord).empty(); }));
  // A request that takes the port replaces the packet's endpoint.
  requester_.send(requester::analog(0x6C21, subscriberPort, 3, true));
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 1));
  expectComplete(requester_.received(packetCompleteSig).back(), subscriberPort, true, false);
  EXPECT_TRUE(fskMessages().empty());
}

TEST_F(BrolAnalogJobs, ASecondStartReplacesThePacketThatRuns)
{
  dsps_->setFskSentAnswer(0);
  allocate(subscriberPort, 0, 1);
  const std::string second("\x80\x03\x02\x01" "9" "\x71", 6);
  requester_.send(requester::packetStart(subscriberPort, 0, false, true, packet));
  ASSERT_TRUE(broltest__eventually([&] { return !aceRecords(toneStartRecord).empty(); }));
  requester_.send(requester::packetStart(subscriberPort, 0, false, false, second));
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 1));
  EXPECT_FALSE(requester_.waitFor(packetCompleteSig, 2, 500)) << "the replaced packet is not reported";
  ASSERT_EQ(fskMessages().size(), 1u);
  EXPECT_EQ(fskBytes(fskMessages().back()), second);
}

TEST_F(BrolAnalogJobs, AnAutonomousPacketWhoseToneCannotStartLeavesThePortFree)
{
  dsps_->setFskSentAnswer(0);
  ports_->refuseOneWay(true);
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet));
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 1));
  expectComplete(requester_.received(packetCompleteSig).back(), subscriberPort, true, false);
  EXPECT_EQ(containerDump(), "0 analogue objects found");
  ports_->refuseOneWay(false);
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet));
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 2));
  expectComplete(requester_.received(packetCompleteSig).back(), subscriberPort, true, true);
  EXPECT_EQ(fskMessages().size(), 1u) << "the next packet is sent, not refused";
}

TEST_F(BrolAnalogJobs, APacketLongerThanItsSignalIsRefused)
{
  dsps_->setFskSentAnswer(0);
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet, 200));
  EXPECT_FALSE(requester_.waitFor(packetCompleteSig, 1, 800));
  EXPECT_EQ(containerDump(), "0 analogue objects found");
  EXPECT_TRUE(fskMessages().empty());
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet));
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 1));
  expectComplete(requester_.received(packetCompleteSig).back(), subscriberPort, true, true);
}

TEST_F(BrolAnalogJobs, TheAlertJobEndsWithItsReport)
{
  allocate(subscriberPort, 0, 1);
  struct {
    const char* what;
    uint32_t hookState;
    long ms;
  } const cases[] = {{"on hook", 1, 100}, {"off hook", 0, 80}};
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Five jobs: none may release its tone generator before its time from
    // its request as it left. Late: the median of the times from the
    // generator's set-up reaching the DSP side to its release, by how late
    // the machine ends a step of a timer and two exchanges (the set-up's
    // answer and the release around the timer) beside them, and by the way
    // the release takes to the DSP side after the timer, as the request took
    // it to the set-up in the same jobs. The DSP manager answers a set-up
    // once queued, so the timer may start a little before the DSP side sees
    // it.
    std::vector<double> fromRequestMs;
    std::vector<double> fromSetUpMs;
    std::vector<double> toSetUpMs;
    const auto steps = testpeers__timerStepsBeside(c.ms, 2);
    for (int job = 0; job < 5; ++job) {
      const uint32_t reference = 0x4100 + c.hookState;
      requester_.send(requester::alert(subscriberPort, 0, c.hookState, reference));
      ASSERT_TRUE(requester_.waitFor(alertCompletedSig, ++n));
      const auto sent = requester_.lastSentAt();
      const RequesterSignalS done = requester_.received(alertCompletedSig).back();
      EXPECT_EQ(done.bytes.size(), 24u);
      EXPECT_EQ(done.net16(8), subscriberPort);
      EXPECT_EQ(done.net32(16), reference);
      EXPECT_EQ(done.bytes[20], 1);
      // The release may reach the DSP side after the report.
      ASSERT_TRUE(dsps_->waitFor([&] { return toneGenerator(sent).size() == 2; }))
          << "the alert's tone generator set up and released";
      const std::vector<DspPeerCommandS> tone = toneGenerator(sent);
      fromRequestMs.push_back(msSince(sent, tone[1].at));
      fromSetUpMs.push_back(msSince(tone[0].at, tone[1].at));
      toSetUpMs.push_back(msSince(sent, tone[0].at));
    }
    EXPECT_GE(*std::min_element(fromRequestMs.begin(), fromRequestMs.end()), c.ms) << "released before its time";
    EXPECT_EQ("", testtime__eachRun(fromSetUpMs, c.ms, steps->stop().medianMs + testtime__median(toSetUpMs), c.ms));
  }
}

TEST_F(BrolAnalogJobs, TheModulatorsConfirmationEchoesTheRequest)
{
  allocate(subscriberPort, 0, 1);
  struct {
    const char* what;
    bool fromDsp;  // else a 0x1F1B names the port
    uint32_t reference;
  } const cases[] = {{"the DSP's report", true, 0x5501}, {"the FSK family's message", false, 0x5502}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dsps_->setFskSentAnswer(c.fromDsp ? 0 : -1);
    const size_t before = requester_.received(fskCompletedSig).size();
    const size_t messages = fskMessages().size();
    requester_.send(requester::fskModulator(subscriberPort, 0, true, false, c.reference, 1, "CLIP"));
    ASSERT_TRUE(dsps_->waitFor([&] { return fskMessages().size() == messages + 1; }));
    EXPECT_EQ(fskBytes(fskMessages().back()), "CLIP");
    if (!c.fromDsp) {
      ExsimBytes sent = broltest__signal(0x1F1B, 14);
      broltest__putNet16(sent, 10, subscriberPort);
      broltest__putNet16(sent, 12, 0);
      send(swi_, sent);
    }
    ASSERT_TRUE(requester_.waitFor(fskCompletedSig, before + 1));
    const RequesterSignalS done = requester_.received(fskCompletedSig).back();
    EXPECT_EQ(done.bytes.size(), 24u);
    EXPECT_EQ(done.net16(8), subscriberPort);
    EXPECT_EQ(done.net32(16), c.reference);
    EXPECT_EQ(done.bytes[20], 1);
  }
}

TEST_F(BrolAnalogJobs, TwoCompletionsOfTheFskSenderGiveTwoReportsOfOneReference)
{
  allocate(fskSenderPort, 0, 25);
  allocate(brolCalls::isdnPort, 1, 3);
  send(swi_, brolCalls::command({0x6C06, 0x91, fskSenderPort, 0, brolCalls::isdnPort, 1, 0, 0}));
  barrier();
  ASSERT_TRUE(silent(brolCalls::failureSig, 50)) << "the sender sends into a one-way connection";
  requester_.send(requester::fskModulator(fskSenderPort, 0, true, false, 0x77, 0, "AB"));
  ASSERT_TRUE(broltest__eventually([&] { return fskMessages().size() == 1; }));
  dspEvent(fskSentSig, fskSenderPort, 0, 1);
  dspEvent(fskSentSig, fskSenderPort, 0, 0);
  ASSERT_TRUE(requester_.waitFor(fskCompletedSig, 2));
  const auto done = requester_.received(fskCompletedSig);
  EXPECT_EQ(done[0].net32(16), 0x77u);
  EXPECT_EQ(done[1].net32(16), 0x77u);
  EXPECT_EQ(done[0].bytes[20], 1);
  EXPECT_EQ(done[1].bytes[20], 0) << "as the DSP reported it";
}

}  // namespace
