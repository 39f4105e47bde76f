// The analog line's jobs that answer later, through the switching process
// against brol's DSP manager and the board's DSP side: the FSK packet job
// with its tone, pause and FSK message (on and off hook, confirmed by the
// DSP or not, ended by the endpoint's end, started twice, its tone
// refused, a length beyond its signal), the alert job, the FSK modulator's
// confirmation and the FSK sender's.

#include "support/brolAnalog.h"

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
// The message behind the FSK driver command's head, its length before it.
const size_t fskLengthAt = 40, fskBytesAt = 42;
const std::string packet("\x80\x05\x02\x03" "123" "\xE0", 8);

class BrolAnalogJobs : public BrolAnalogTest {
 protected:
  std::string fskBytes(const DspPeerEventS& message) const
  {
    const uint16_t length = dsppeer__get<uint16_t>(message.bytes, fskLengthAt);
    if (message.bytes.size() < fskBytesAt + length) return "";
    return std::string(message.bytes.begin() + fskBytesAt, message.bytes.begin() + fskBytesAt + length);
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

// The job's timers make each step wait at least its time; a loaded machine
// only makes it later.
void expectNotBefore(long got, long expected, const char* step)
{
  EXPECT_GE(got, expected - 5) << step;
}

TEST_F(BrolAnalogJobs, AnFskPacketPlaysTheAlertPausesAndSendsThePacket)
{
  dsps_->setFskSentAnswer(0);
  allocate(subscriberPort, 0, 1);
  const std::vector<PacketCaseS> cases = {{"on hook", true, 17, 100, 480}, {"off hook", false, 28, 80, 50}};
  size_t completed = 0;
  for (const PacketCaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t starts = aceRecords(toneStartRecord).size();
    const size_t stops = aceRecords(toneStopRecord).size();
    const size_t messages = fskMessages().size();
    const auto sent = RequesterClock::now();
    requester_.send(requester::packetStart(subscriberPort, 0, false, c.onHook, packet));
    ASSERT_TRUE(requester_.waitFor(packetCompleteSig, ++completed));
    expectComplete(requester_.received(packetCompleteSig).back(), subscriberPort, false, true);
    const auto start = aceRecords(toneStartRecord);
    const auto stop = aceRecords(toneStopRecord);
    const auto fsk = fskMessages();
    ASSERT_EQ(start.size(), starts + 1);
    ASSERT_EQ(stop.size(), stops + 1);
    ASSERT_EQ(fsk.size(), messages + 1);
    EXPECT_EQ(start.back().value, c.tone);
    EXPECT_EQ(fskBytes(fsk.back()), packet) << "the packet as given, checksum included";
    // Counted from the request: a step seen late must not shorten the next.
    expectNotBefore(broltest__msBetween(sent, start.back().at), 200, "the wait");
    expectNotBefore(broltest__msBetween(sent, stop.back().at), 200 + c.alertMs, "the alert");
    expectNotBefore(broltest__msBetween(sent, fsk.back().at), 200 + c.alertMs + c.pauseMs, "the pause");
    EXPECT_LE(start.back().at, stop.back().at) << "the alert stops after it started";
  }
}

TEST_F(BrolAnalogJobs, AnUnconfirmedAutonomousPacketEndsAfterTwoSecondsAndReleasesItsEndpoint)
{
  const auto sent = RequesterClock::now();
  requester_.send(requester::packetStart(subscriberPort, 0, true, true, packet));
  ASSERT_TRUE(broltest__eventually([&] { return fskMessages().size() == 1; }));
  ASSERT_TRUE(requester_.waitFor(packetCompleteSig, 1));
  const RequesterSignalS done = requester_.received(packetCompleteSig).back();
  expectComplete(done, subscriberPort, true, true);
  // Counted from the request: the message may reach the DSP side late, the
  // guard runs from its start.
  expectNotBefore(broltest__msBetween(sent, done.at), 200 + 100 + 480 + 2000, "the guard");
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
    const uint32_t reference = 0x4100 + c.hookState;
    const auto sent = RequesterClock::now();
    requester_.send(requester::alert(subscriberPort, 0, c.hookState, reference));
    ASSERT_TRUE(requester_.waitFor(alertCompletedSig, ++n));
    const RequesterSignalS done = requester_.received(alertCompletedSig).back();
    EXPECT_EQ(done.bytes.size(), 24u);
    EXPECT_EQ(done.net16(8), subscriberPort);
    EXPECT_EQ(done.net32(16), reference);
    EXPECT_EQ(done.bytes[20], 1);
    expectNotBefore(broltest__msBetween(sent, done.at), c.ms, "the alert");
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
