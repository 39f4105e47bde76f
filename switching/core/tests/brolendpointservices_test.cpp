// Tones, DTMF receivers and MF tones and receivers on real ISDN endpoints
// whose port hardware the port table plays: what the port hears and sends
// on the switching device, the DSP functions set up for them, the digit
// reports to call control, the dump lines, and the requests that fail.

#include "support/brolCadence.h"
#include "support/brolCalls.h"
#include "testwait.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace brolendpointservices_test {

using namespace brolCalls;
using Clock = std::chrono::steady_clock;

const uint32_t startToneSig = 0x6C1A, stopToneSig = 0x6C1B;
const uint32_t startDtmfReceiverSig = 0x6C28, stopDtmfReceiverSig = 0x6C29;
const uint32_t startMfToneSig = 0x6C49, stopMfToneSig = 0x6C4A, startMfReceiverSig = 0x6C4B,
               stopMfReceiverSig = 0x6C4C;
const uint32_t dumpObjectsSig = 0x6E09;
const uint32_t decodedDigitSig = 0x4708, telephoneEventSig = 0x474B;
const uint32_t digitReportSig = 0x039B, eventReportSig = 0x039C;
const uint32_t dtmfJobSig = 0x2B01, dtmfDoneSig = 0x2B03;
const uint16_t setUpOpcode = 0x3F, releaseOpcode = 0x3A;
const uint32_t ringing = 3, woxDectSync = 26;
const uint32_t channel = 1;

ExsimBytes toneRequest(uint32_t sigNo, uint16_t port, uint32_t tone)
{
  ExsimBytes bytes = command({sigNo, 0, port, channel, 0, 0, 0, 0});
  broltest__putNet32(bytes, 36, tone);
  return bytes;
}

ExsimBytes dtmfReceiver(uint32_t sigNo, uint16_t port, uint32_t process = 0)
{
  ExsimBytes bytes = broltest__signal(sigNo, sigNo == startDtmfReceiverSig ? 28 : 16);
  broltest__putNet16(bytes, 10, port);
  broltest__putNet32(bytes, 12, channel);
  if (sigNo == startDtmfReceiverSig) broltest__putNet32(bytes, 16, process);
  return bytes;
}

ExsimBytes mfRequest(uint32_t sigNo, uint16_t port, uint16_t value = 0)
{
  ExsimBytes bytes = broltest__signal(sigNo, sigNo == startMfToneSig || sigNo == startMfReceiverSig ? 16 : 12);
  broltest__putNet16(bytes, 8, port);
  broltest__putNet16(bytes, 10, channel);
  if (sigNo == startMfToneSig) broltest__putNet16(bytes, 12, value);
  return bytes;
}

// What the DSP manager reports of a decoded DTMF tone.
ExsimBytes decodedDigit(uint16_t port, uint8_t code)
{
  ExsimBytes bytes = broltest__signal(decodedDigitSig, 24);
  broltest__putNet32(bytes, 12, port);
  broltest__putNet32(bytes, 16, channel);
  bytes[20] = code;
  return bytes;
}

// 0x2B01: a digit job on the hardware channel, its done report wanted.
ExsimBytes job(const std::string& digits, uint16_t tag)
{
  ExsimBytes bytes = broltest__signal(dtmfJobSig, 32 + digits.size() + 1);
  broltest__putNet16(bytes, 10, tag);
  broltest__putNet16(bytes, 12, isdnHwPort);
  broltest__putNet32(bytes, 16, channel);
  bytes[20] = 1;
  std::copy(digits.begin(), digits.end(), bytes.begin() + 28);
  return bytes;
}

std::string slotOf(unsigned word)
{
  return std::to_string((word - 0x2000) / 128) + "/" + std::to_string((word - 0x2000) % 128);
}

class BrolEndpointServices : public BrolCallsTest {
 protected:
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    fakeAce("port 11 real=1");
    send(swi_, allocRequest(analogPort, 0, 1));
    send(swi_, allocRequest(isdnHwPort, channel, 3));
    barrier();
  }

  // What the hardware ISDN channel hears (direction 0) or sends into (1) on
  // the switching device.
  std::string port(unsigned direction) const
  {
    return ports_->connected(switchingDevice, isdnHwSlots.logicalHighway, isdnHwSlots.logicalSlot, direction);
  }

  bool portBecomes(unsigned direction, const std::string& slot, int limitMs = brolTestPatienceMs) const
  {
    return broltest__eventually([&] { return port(direction) == slot; }, limitMs);
  }

  // The slots of the DSP functions set up since command index from
  // (word 1 of each set-up but the simple connects').
  std::vector<std::string> setUpsSince(size_t from) const
  {
    std::vector<std::string> slots;
    const std::vector<DspPeerCommandS> commands = dsps_->commands();
    for (size_t i = from; i < commands.size(); ++i)
      if (commands[i].opcode() == setUpOpcode && commands[i].words.size() > 1 && commands[i].words[1] >= 0x2000)
        slots.push_back(slotOf(commands[i].words[1]));
    return slots;
  }

  std::vector<std::string> texts() const
  {
    std::vector<std::string> lines;
    for (const ExsimBytes& text : exchange_->received("crMonSwitchProc", textSig))
      if (text.size() > 40) lines.emplace_back(reinterpret_cast<const char*>(text.data()) + 40);
    return lines;
  }

  // A trace text that holds part arrives from index from on.
  bool textArrives(const std::string& part, size_t from = 0) const
  {
    return broltest__eventually([&] {
      const std::vector<std::string> lines = texts();
      for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return true;
      return false;
    });
  }
};

TEST_F(BrolEndpointServices, RingingAlternatesTheToneBanksSlotsUntilStopped)
{
  // Three rounds of the ringing cadence and the ring that begins the
  // fourth, each change timed as the port's slot is watched.
  const std::vector<double> stepsMs{1000, 4000};
  const std::vector<std::string> slots{"0/9", "0/3"};
  const size_t changes = 3 * stepsMs.size() + 1;
  const Clock::time_point sent = Clock::now();
  send(swi_, toneRequest(startToneSig, isdnHwPort, ringing));
  std::vector<double> sinceMs;
  for (size_t i = 0; i < changes; ++i) {
    const std::string& slot = slots[i % slots.size()];
    const int limitMs = int(stepsMs[i % stepsMs.size()]) + brolTestPatienceMs;
    ASSERT_TRUE(testwait__until([&] { return port(0) == slot; }, limitMs, 1)) << "change " << i << ": " << port(0);
    sinceMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  EXPECT_EQ("", broltest__cadence({sinceMs}, stepsMs));
  send(swi_, toneRequest(stopToneSig, isdnHwPort, 0));
  barrier();
  EXPECT_EQ(port(0), "") << "the stop disconnects the port";
  EXPECT_TRUE(silent(failureSig, 50));
}

TEST_F(BrolEndpointServices, ADestroyedEndpointLeavesOnlyTheWoxSyncToneConnected)
{
  struct {
    uint32_t tone;
    const char* afterFree;
  } const cases[] = {{ringing, ""}, {woxDectSync, "0/1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tone);
    send(swi_, allocRequest(isdnHwPort, channel, 3));
    send(swi_, toneRequest(startToneSig, isdnHwPort, c.tone));
    barrier();
    ASSERT_NE(port(0), "");
    send(swi_, freeRequest(isdnHwPort, channel));
    barrier();
    EXPECT_EQ(port(0), c.afterFree);
  }
}

TEST_F(BrolEndpointServices, RequestsForAPortWithoutObjectFail)
{
  tracing(true);
  struct {
    uint32_t sigNo;
    ExsimBytes request;
    uint32_t requestCode;  // 0: not answered
    const char* text;
  } const cases[] = {
      {startToneSig, toneRequest(startToneSig, unknownPort, ringing), 24,
       "Start tone aborted, could not find switch object, pRef:099,001"},
      {stopToneSig, toneRequest(stopToneSig, unknownPort, 0), 25,
       "Stop tone aborted, switch object not found, pRef:099,001"},
      {startDtmfReceiverSig, dtmfReceiver(startDtmfReceiverSig, unknownPort), 41,
       "Could not start a DTMF receiver for pRef: 099,001"},
      {stopDtmfReceiverSig, dtmfReceiver(stopDtmfReceiverSig, unknownPort), 0,
       "Could not stop a DTMF receiver for pRef: 099,001"},
      {startMfToneSig, mfRequest(startMfToneSig, unknownPort), 0,
       "Start MF Tone aborted, switch object not found, pRef:099,001"},
      {stopMfToneSig, mfRequest(stopMfToneSig, unknownPort), 0,
       "Stop MF Tone aborted, switch object not found, pRef:099,001"},
      {startMfReceiverSig, mfRequest(startMfReceiverSig, unknownPort), 0,
       "Start MF Tone Receiver aborted, switch object not found, pRef:099,001"},
      {stopMfReceiverSig, mfRequest(stopMfReceiverSig, unknownPort), 0,
       "Stop MF Tone Receiver aborted, switch object not found, pRef:099,001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sigNo));
    const size_t reportsBefore = exchange_->reportsOf(20195).size();
    send(swi_, c.request);
    barrier();
    if (c.requestCode != 0) {
      const ExsimBytes answer = receive(failureSig);
      ASSERT_EQ(answer.size(), 88u);
      EXPECT_EQ(broltest__net32(answer, requestAt), c.requestCode);
      EXPECT_NE(broltest__net32(answer, errorAt), 70u);
      EXPECT_EQ(broltest__net16(answer, portRef1At), unknownPort);
      EXPECT_EQ(broltest__net32(answer, channel1At), channel);
    } else {
      EXPECT_TRUE(silent(failureSig, 100)) << "not answered";
    }
    EXPECT_EQ(exchange_->reportsOf(20195).size(), reportsBefore + (c.sigNo == stopDtmfReceiverSig ? 1 : 0));
    EXPECT_TRUE(textArrives(c.text)) << c.text;
  }
}

TEST_F(BrolEndpointServices, TheDumpShowsTheEndpointsStateToneAndSlots)
{
  send(swi_, toneRequest(startToneSig, isdnHwPort, ringing));
  barrier();
  const size_t before = exchange_->received("crMonSwitchProc", dumpSig).size();
  ExsimBytes request = broltest__signal(dumpObjectsSig, 32);
  broltest__put32(request, 28, 0xFFFF);
  send(swi_, request);
  const std::vector<std::string> lines = dumpsFrom(before, "objects found");
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind("Ace pRef:011,1 ", 0) != 0) ++at;
  ASSERT_LT(at + 4, lines.size());
  EXPECT_EQ(lines[at + 1].rfind("    SO ", 0), 0u) << lines[at + 1];
  EXPECT_EQ(lines[at + 2], "    state : disconnected, tone : Ringing");
  EXPECT_EQ(lines[at + 3], "    h2m hw,ts 1,4");
  EXPECT_EQ(lines[at + 4], "    channelEnd rd undef; wt undef");
}

TEST_F(BrolEndpointServices, MfFunctionsTheBoardCannotPlayLeaveNoSlotTakenAndAreNotAnswered)
{
  // The board's DSPs have no MF function loaded: each start fails after
  // the slot choice and gives back what it took.
  tracing(true);
  const uint32_t inUse = h8mInUse();
  struct {
    ExsimBytes request;
    const char* failure;
  } const cases[] = {
      {mfRequest(startMfToneSig, isdnHwPort, 5), "Start MF Tone failed"},
      {mfRequest(stopMfToneSig, isdnHwPort), "Stop MF Tone failed"},  // nothing to stop
      {mfRequest(startMfReceiverSig, isdnHwPort), "Start MF Tone Receiver failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    const size_t textsBefore = texts().size();
    send(swi_, c.request);
    barrier();
    EXPECT_TRUE(textArrives(c.failure, textsBefore));
    EXPECT_TRUE(silent(failureSig, 50)) << "MF requests are not answered";
    EXPECT_EQ(port(0), "");
    EXPECT_EQ(port(1), "");
    EXPECT_EQ(h8mInUse(), inUse);
  }
  // A stop of a receiver that never started has nothing to undo.
  send(swi_, mfRequest(stopMfReceiverSig, isdnHwPort));
  barrier();
  EXPECT_TRUE(silent(failureSig, 50));
}

TEST_F(BrolEndpointServices, AnMfReceiverThatFailsInACallLeavesThePortSendingIntoTheCall)
{
  // The receiver would listen to the call's write slot as it is: its
  // failure has nothing to part.
  send(swi_, command({0x6C09, 0x7A, analogPort, 0, isdnHwPort, channel, 0, 0}));
  barrier();
  ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
  const std::string writeSlot = port(1);
  const std::string readSlot = port(0);
  ASSERT_NE(writeSlot, "");
  const uint32_t inUse = h8mInUse();
  tracing(true);
  const size_t textsBefore = texts().size();
  send(swi_, mfRequest(startMfReceiverSig, isdnHwPort));
  barrier();
  EXPECT_TRUE(textArrives("Start MF Tone Receiver failed", textsBefore));
  EXPECT_EQ(port(1), writeSlot);
  EXPECT_EQ(port(0), readSlot);
  EXPECT_EQ(h8mInUse(), inUse);
}

TEST_F(BrolEndpointServices, DecodedDigitsReachCallControlAsQ931Information)
{
  const size_t from = dsps_->commands().size();
  send(swi_, dtmfReceiver(startDtmfReceiverSig, isdnHwPort, 0));
  barrier();
  const std::string listenSlot = port(1);
  ASSERT_NE(listenSlot, "");
  EXPECT_TRUE(dsps_->waitFor([&] { return setUpsSince(from) == std::vector<std::string>{listenSlot}; }));
  struct {
    uint8_t code;
    char digit;
  } const cases[] = {{1, '1'}, {9, '9'}, {10, '0'}, {11, '*'}, {12, '#'}, {13, 'a'}, {15, 'c'}, {0, 'd'}, {20, '0'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    const size_t before = exchange_->received("xaNcpProc", digitReportSig).size();
    send(swi_, decodedDigit(isdnHwPort, c.code));
    ASSERT_TRUE(exchange_->waitFor("xaNcpProc", digitReportSig, before + 1));
    const ExsimBytes report = exchange_->received("xaNcpProc", digitReportSig).at(before);
    EXPECT_EQ(report, digitReport(digitReportSig, isdnHwPort, channel, c.digit));
  }
  // Without telephone events negotiated an event is not reported.
  ExsimBytes event = broltest__signal(telephoneEventSig, 24);
  broltest__putNet32(event, 12, isdnHwPort);
  broltest__putNet32(event, 16, channel);
  broltest__putNet32(event, 20, 0x101);
  send(swi_, event);
  barrier();
  EXPECT_TRUE(exchange_->received("xaNcpProc", eventReportSig).empty());

  send(swi_, dtmfReceiver(stopDtmfReceiverSig, isdnHwPort));
  barrier();
  EXPECT_EQ(port(1), "") << "the own listen slot is given back";
  EXPECT_TRUE(exchange_->reportsOf(20195).empty());
}

TEST_F(BrolEndpointServices, EveryTenthUndeliveredDigitIsReported)
{
  // Reply process 2 is nobody: its digits are undelivered, as those of an
  // endpoint without receiver request.
  send(swi_, dtmfReceiver(startDtmfReceiverSig, isdnHwPort, 2));
  for (int i = 0; i < 9; ++i) send(swi_, decodedDigit(isdnHwPort, 1));
  barrier();
  EXPECT_TRUE(exchange_->reportsOf(20266).empty());
  send(swi_, decodedDigit(isdnHwPort, 1));
  ASSERT_TRUE(broltest__eventually([&] { return exchange_->reportsOf(20266).size() == 1; }));
  const auto report = exchange_->reportsOf(20266).front();
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p1, isdnHwPort);
  EXPECT_EQ(report.p2, 4107u);
  EXPECT_EQ(report.p3, 10u);
  send(swi_, dtmfReceiver(stopDtmfReceiverSig, isdnHwPort));
  for (int i = 0; i < 10; ++i) send(swi_, decodedDigit(isdnHwPort, 2));
  ASSERT_TRUE(broltest__eventually([&] { return exchange_->reportsOf(20266).size() == 2; }));
  EXPECT_EQ(exchange_->reportsOf(20266).back().p3, 20u);
  EXPECT_TRUE(exchange_->received("xaNcpProc", digitReportSig).empty());
}

TEST_F(BrolEndpointServices, AReceiverForReplyProcessOneReportsToItsRequester)
{
  send(swi_, dtmfReceiver(startDtmfReceiverSig, isdnHwPort, 1));
  send(swi_, decodedDigit(isdnHwPort, 7));
  const ExsimBytes report = receive(digitReportSig, brolTestPatienceMs);
  ASSERT_EQ(report.size(), 68u);
  EXPECT_EQ(report[52], '7');
  EXPECT_EQ(broltest__net16(report, 16), channel);
  EXPECT_EQ(broltest__net16(report, 22), isdnHwPort);
  barrier();
  EXPECT_TRUE(exchange_->received("xaNcpProc", digitReportSig).empty());
  EXPECT_TRUE(exchange_->reportsOf(20266).empty());
  send(swi_, dtmfReceiver(stopDtmfReceiverSig, isdnHwPort));
  send(swi_, decodedDigit(isdnHwPort, 8));
  barrier();
  EXPECT_TRUE(silent(digitReportSig, 100)) << "a stopped receiver reports to nobody";
}

TEST_F(BrolEndpointServices, ADigitJobPausesTheReceiverUntilItsLastDigit)
{
  send(swi_, command({0x6C09, 0x77, analogPort, 0, isdnHwPort, channel, 0, 0}));
  barrier();
  ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
  const std::string writeSlot = port(1);
  ASSERT_NE(writeSlot, "");
  size_t from = dsps_->commands().size();
  send(swi_, dtmfReceiver(startDtmfReceiverSig, isdnHwPort, 0));
  barrier();
  ASSERT_TRUE(dsps_->waitFor([&] { return setUpsSince(from) == std::vector<std::string>{writeSlot}; }))
      << "the receiver listens to what the port sends";
  const uint16_t detectorWord = dsps_->commands().back().words.at(0);

  from = dsps_->commands().size();
  send(swi_, job("12", 1));
  send(swi_, job("3", 2));  // appends; the receiver stays paused
  ASSERT_EQ(receive(dtmfDoneSig, brolTestPatienceMs).size(), 32u);
  barrier();
  ASSERT_TRUE(dsps_->waitFor([&] {
    const std::vector<DspPeerCommandS> c = dsps_->commands();
    return c.back().opcode() == setUpOpcode && c.back().words.at(0) == detectorWord;
  }));
  std::vector<std::string> sequence;
  const std::vector<DspPeerCommandS> commands = dsps_->commands();
  for (size_t i = from; i < commands.size(); ++i) {
    if (commands[i].opcode() == releaseOpcode && sequence.empty()) sequence.push_back("release");
    if (commands[i].opcode() != setUpOpcode || commands[i].words.empty()) continue;
    sequence.push_back(commands[i].words[0] == detectorWord ? "receiver" : "sign");
  }
  EXPECT_EQ(sequence, (std::vector<std::string>{"release", "sign", "sign", "sign", "receiver"}));
}

TEST_F(BrolEndpointServices, AnIntrusionPartnerIgnoresDigitJobs)
{
  send(swi_, command({0x6C09, 0x78, analogPort, 0, isdnHwPort, channel, 0, 0}));
  barrier();
  ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
  struct {
    uint32_t partner;
    bool played;
  } const cases[] = {{12, false}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    ASSERT_EQ(aceCall(isdnHwPort, channel, "partnerType", c.partner)["ok"], "1");
    const size_t from = dsps_->commands().size();
    send(swi_, job("1", 3));
    if (c.played) {
      EXPECT_EQ(receive(dtmfDoneSig, brolTestPatienceMs).size(), 32u);
    } else {
      barrier();
      EXPECT_TRUE(silent(dtmfDoneSig, 1000)) << "an intrusion partner plays no digits";
    }
    EXPECT_EQ(setUpsSince(from).empty(), !c.played) << "a sign played";
  }
}

TEST_F(BrolEndpointServices, ASecondDtmfSignIsRefusedBeforeItTakesAnythingAway)
{
  send(swi_, command({0x6C09, 0x79, analogPort, 0, isdnHwPort, channel, 0, 0}));
  barrier();
  ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
  const std::string writeSlot = port(1);
  const std::string readSlot = port(0);
  ASSERT_NE(writeSlot, "");
  ASSERT_NE(readSlot, "");
  struct {
    const char* call;
    uint32_t tone;
    const char* ok;
    const char* error;  // 70: none
    bool portSends;  // into the connection's write slot
    bool portHears;  // the connection's read slot
  } const steps[] = {
      {"startDtmfSignToTx", 4, "1", "70", false, true},
      {"startDtmfSignToTx", 5, "0", "41", false, true},
      {"startDtmfSignToRx", 5, "0", "41", false, true},
      {"stopDtmfSignToTx", 0, "1", "70", true, true},
      {"startDtmfSignToRx", 6, "1", "70", true, false},
      {"startDtmfSignToRx", 7, "0", "41", true, false},
      {"startDtmfSignToTx", 7, "0", "41", true, false},
      {"stopDtmfSignToRx", 0, "1", "70", true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.call) + " " + std::to_string(step.tone));
    auto got = aceCall(isdnHwPort, channel, step.call, step.tone);
    EXPECT_EQ(got["ok"], step.ok);
    EXPECT_EQ(got["error"], step.error);
    EXPECT_EQ(port(1) == writeSlot, step.portSends) << port(1);
    EXPECT_EQ(port(0) == readSlot, step.portHears) << port(0);
  }
}

// A board whose DSP has no dial-tone and no dual-tone detectors.
class BrolEndpointServicesWithoutToneDetectors : public BrolEndpointServices {
 protected:
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolEndpointServices::baseplate();
    dsp.counts[60] = 0;  // dial-tone detectors
    dsp.counts[88] = 0;  // dual-tone detectors
    return dsp;
  }
};

TEST_F(BrolEndpointServicesWithoutToneDetectors, ADetectorThatFailsBesideTheDtmfReceiverLeavesItsSlot)
{
  const uint32_t inUse = h8mInUse();
  send(swi_, dtmfReceiver(startDtmfReceiverSig, isdnHwPort));
  barrier();
  auto own = [&] { return aceCall(isdnHwPort, channel, "state")["ownWrite"]; };
  const std::string held = own();
  ASSERT_NE(held, "-");
  ASSERT_EQ(port(1), held);
  for (const char* detector : {"dialTone", "dualTone"}) {
    SCOPED_TRACE(detector);
    EXPECT_EQ(aceCall(isdnHwPort, channel, detector)["ok"], "0");
    EXPECT_EQ(own(), held);
    EXPECT_EQ(port(1), held) << "the DTMF receiver still hears the port";
    EXPECT_EQ(h8mInUse(), inUse + 1);
  }
  send(swi_, dtmfReceiver(stopDtmfReceiverSig, isdnHwPort));
  barrier();
  EXPECT_EQ(own(), "-");
  EXPECT_EQ(port(1), "");
  EXPECT_EQ(h8mInUse(), inUse);
}

// The program's trace file switched on by its marker before the start.
class BrolTracedEndpoints : public BrolEndpointServices {
 protected:
  void prepare(BrolChildC& child) override
  {
    std::filesystem::create_directories(child.root() + traceDir);
    std::ofstream(child.root() + traceDir + "TraEna-brol").put('\n');
  }

  std::vector<std::string> traceLines() const
  {
    std::ifstream in(program_.root() + traceDir + "oseltrace-brol-new.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  const std::string traceDir = "/home/orbalin/testit/";
};

TEST_F(BrolTracedEndpoints, EachEndpointMadeIsTracedWithItsAddressAndKind)
{
  // The analog line and the ISDN channel of the set-up.
  const std::regex made(R"(.*\[BROL\] construct CrAceC 0x[0-9A-F]{16}  (\S+)$)");
  std::vector<std::string> kinds;
  for (const std::string& line : traceLines()) {
    std::smatch match;
    if (std::regex_match(line, match, made)) kinds.push_back(match[1]);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"Analog", "ISDN"}));
}

// A board whose DSP, loaded with the MF function, has MF tone generators
// and detectors.
class BrolMfEndpointServices : public BrolEndpointServices {
 protected:
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolEndpointServices::baseplate();
    dsp.counts[92] = 9;  // MF tone detectors
    dsp.counts[94] = 9;  // MF tone generators
    dsp.counts[82] = 2;  // FSK receivers
    dsp.counts[84] = 2;  // FSK senders
    return dsp;
  }

  void SetUp() override
  {
    BrolEndpointServices::SetUp();
    if (HasFatalFailure()) return;
    loadDspFunctions({{10, 1}});
    if (HasFatalFailure()) return;
    // The tone bank set up anew after the load may still be coming: the
    // tests count the set-ups on the port's slots from here on.
    ASSERT_TRUE(dsps_->awaitQuiet()) << "the manager's commands come to rest";
  }
};

TEST_F(BrolMfEndpointServices, AnMfToneAndReceiverUseOwnSlotsOutOfACallAndGiveThemBack)
{
  tracing(true);
  const uint32_t inUse = h8mInUse();
  struct {
    const char* what;
    ExsimBytes request;
    bool setUp;       // a DSP function set up on the port's slot
    bool hearsOwn;    // the port hears a slot of its own
    bool sendsOwn;    // the port says into a slot of its own
    uint32_t taken;   // H8M slots held beyond the start
  } const steps[] = {
      {"MF tone", mfRequest(startMfToneSig, isdnHwPort, 5), true, true, false, 1},
      {"its stop", mfRequest(stopMfToneSig, isdnHwPort), false, false, false, 0},
      {"MF receiver", mfRequest(startMfReceiverSig, isdnHwPort), true, false, true, 1},
      {"the receiver again", mfRequest(startMfReceiverSig, isdnHwPort), false, false, true, 1},
      {"its stop", mfRequest(stopMfReceiverSig, isdnHwPort), false, false, false, 0},
      {"the receiver's stop again", mfRequest(stopMfReceiverSig, isdnHwPort), false, false, false, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t from = dsps_->commands().size();
    send(swi_, step.request);
    barrier();
    EXPECT_TRUE(silent(failureSig, 50)) << "MF requests are not answered";
    EXPECT_EQ(h8mInUse(), inUse + step.taken);
    EXPECT_EQ(port(0) != "", step.hearsOwn) << port(0);
    EXPECT_EQ(port(1) != "", step.sendsOwn) << port(1);
    const std::string own = step.hearsOwn ? port(0) : port(1);
    EXPECT_EQ(dsps_->waitFor([&] { return !setUpsSince(from).empty(); }, step.setUp ? brolTestPatienceMs : 200), step.setUp);
    if (step.setUp) {
      EXPECT_EQ(setUpsSince(from), std::vector<std::string>{own}) << "on the port's own slot";
    }
  }
}

TEST_F(BrolMfEndpointServices, AnMfToneOrReceiverSharesAnOwnSlotHeldAlready)
{
  // Every function that shares the port's own slot with the MF function,
  // and both orders of the stops: the slot, and the port's switching onto
  // it, stay until the last user stops; a DTMF sign toward the port that
  // fails while both use it takes neither away.
  const uint32_t inUse = h8mInUse();
  auto call = [&](const char* name) { return [this, name] { ASSERT_EQ(aceCall(isdnHwPort, channel, name)["ok"], "1"); }; };
  // The switching device refuses to feed the port from the slot, or no
  // DSP tone generator is held to play the sign.
  auto failedSign = [&](bool refused) {
    return [this, refused] {
      ports_->refuseOneWay(refused);
      EXPECT_EQ(aceCall(isdnHwPort, channel, "dtmfTxSign", 5)["ok"], "0");
      ports_->refuseOneWay(false);
    };
  };
  const std::function<void()> nothing = [] {};
  struct {
    const char* what;
    unsigned direction;  // the side of the port the slot serves
    std::function<void()> hold, release;
    bool holderSwitches;  // the holder alone has a DSP function on the slot and the port switched onto it
    std::function<void()> meanwhile;  // while both use the slot
  } const cases[] = {
      {"MF receiver beside the DTMF receiver", 1, [&] { send(swi_, dtmfReceiver(startDtmfReceiverSig, isdnHwPort)); },
       [&] { send(swi_, dtmfReceiver(stopDtmfReceiverSig, isdnHwPort)); }, true, nothing},
      {"MF receiver beside the dial-tone detector", 1, call("dialTone"), call("dialToneStop"), true, nothing},
      {"MF receiver beside the FSK demodulator", 1, call("fskDemodulator"), call("fskDemodulatorStop"), true, nothing},
      {"MF receiver beside the congestion-tone detector", 1, call("congestion"), call("congestionStop"), true, nothing},
      {"MF receiver beside the dual-tone receiver", 1, call("dualTone"), call("dualToneStop"), true, nothing},
      {"MF tone beside the DTMF transmitter", 0, call("dtmfTx"), call("dtmfTxRelease"), false, nothing},
      {"MF tone beside the DTMF transmitter, whose sign the switching device refuses", 0, call("dtmfTx"),
       call("dtmfTxRelease"), false, failedSign(true)},
      {"MF tone beside a DTMF sign toward the port", 0,
       [&] {
         call("dtmfTx")();
         call("dtmfTxSign")();
       },
       [&] {
         call("dtmfTxSignStop")();
         call("dtmfTxRelease")();
       },
       true, nothing},
      {"MF tone beside the FSK modulator", 0, call("fskModulatorRx"), call("fskModulatorStop"), true, nothing},
      {"MF tone beside the FSK modulator, a DTMF sign without generator failing", 0, call("fskModulatorRx"),
       call("fskModulatorStop"), true, failedSign(false)},
      {"MF tone beside the alert signal", 0, call("alert"), call("alertStop"), true, nothing},
      {"MF tone beside the alert signal, a DTMF sign the switching device refuses", 0, call("alert"),
       call("alertStop"), true, failedSign(true)},
  };
  for (const auto& c : cases) {
    for (const bool mfStopsFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (mfStopsFirst ? ", the MF function stops first" : ", it stops last"));
      const std::string field = c.direction == 1 ? "ownWrite" : "ownRead";
      auto own = [&] { return aceCall(isdnHwPort, channel, "state")[field]; };
      const ExsimBytes start = c.direction == 1 ? mfRequest(startMfReceiverSig, isdnHwPort)
                                                : mfRequest(startMfToneSig, isdnHwPort, 5);
      const ExsimBytes stop =
          c.direction == 1 ? mfRequest(stopMfReceiverSig, isdnHwPort) : mfRequest(stopMfToneSig, isdnHwPort);
      const size_t beforeHold = dsps_->commands().size();
      c.hold();
      barrier();
      ASSERT_EQ(h8mInUse(), inUse + 1);
      const std::string held = own();
      ASSERT_NE(held, "-");
      EXPECT_EQ(port(c.direction), c.holderSwitches ? held : "");
      // The holder's own set-up is in before the MF function's is looked for.
      const std::vector<std::string> holderSetUps =
          c.holderSwitches ? std::vector<std::string>{held} : std::vector<std::string>{};
      ASSERT_TRUE(dsps_->waitFor([&] { return setUpsSince(beforeHold) == holderSetUps; }));

      const size_t from = dsps_->commands().size();
      send(swi_, start);
      barrier();
      EXPECT_EQ(h8mInUse(), inUse + 1) << "no second slot";
      EXPECT_EQ(own(), held);
      EXPECT_EQ(port(c.direction), held);
      EXPECT_TRUE(dsps_->waitFor([&] { return !setUpsSince(from).empty(); }));
      EXPECT_EQ(setUpsSince(from), std::vector<std::string>{held});
      c.meanwhile();
      EXPECT_EQ(h8mInUse(), inUse + 1) << "both still use it";
      EXPECT_EQ(own(), held);
      EXPECT_EQ(port(c.direction), held);

      if (mfStopsFirst) {
        send(swi_, stop);
      } else {
        c.release();
      }
      barrier();
      EXPECT_EQ(h8mInUse(), inUse + 1) << "the other user keeps it";
      EXPECT_EQ(own(), held);
      EXPECT_EQ(port(c.direction), mfStopsFirst && !c.holderSwitches ? "" : held);

      if (mfStopsFirst) {
        c.release();
      } else {
        send(swi_, stop);
      }
      barrier();
      EXPECT_EQ(h8mInUse(), inUse) << "the last one gives it back";
      EXPECT_EQ(own(), "-");
      EXPECT_EQ(port(c.direction), "");
    }
  }
}

TEST_F(BrolMfEndpointServices, TheReceiveSideGoesBackToTheConnectionOnlyWhenTheLastFunctionFeedingThePortStops)
{
  // Two functions feed the port, one stops, a connection comes: it must
  // not reach the port's receive side until the other stops too.
  const uint32_t inUse = h8mInUse();
  auto call = [&](const char* name) { return [this, name] { ASSERT_EQ(aceCall(isdnHwPort, channel, name)["ok"], "1"); }; };
  auto request = [&](const ExsimBytes& bytes) { return [this, bytes] { send(swi_, bytes); }; };
  struct FeederS {
    const char* what;
    std::function<void()> start, stop;
  };
  const FeederS mfTone{"MF tone", request(mfRequest(startMfToneSig, isdnHwPort, 5)),
                       request(mfRequest(stopMfToneSig, isdnHwPort))};
  const FeederS others[] = {
      {"a DTMF sign toward the port", call("startDtmfSignToRx"), call("stopDtmfSignToRx")},
      {"the FSK modulator", call("fskModulatorRx"), call("fskModulatorStop")},
      {"the alert signal", call("alert"), call("alertStop")},
      {"a tone", call("connectTone"), call("disconnectTone")},
  };
  auto state = [&] { return aceCall(isdnHwPort, channel, "state"); };
  uint32_t connection = 0x80;
  for (const FeederS& other : others) {
    for (const bool mfStopsFirst : {true, false}) {
      SCOPED_TRACE(std::string("MF tone and ") + other.what + (mfStopsFirst ? ", the MF tone stops first" : ", it stops last"));
      mfTone.start();
      other.start();
      barrier();
      ASSERT_EQ(state()["rxTaken"], "1");

      (mfStopsFirst ? mfTone : other).stop();
      barrier();
      EXPECT_EQ(state()["rxTaken"], "1") << "the other still feeds the port";
      const std::string hears = port(0);
      send(swi_, command({0x6C09, ++connection, analogPort, 0, isdnHwPort, channel, 0, 0}));
      barrier();
      ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
      EXPECT_EQ(state()["read"], "-") << "the connection waits for the port";
      EXPECT_EQ(port(0), hears);

      (mfStopsFirst ? other : mfTone).stop();
      barrier();
      auto last = state();
      EXPECT_EQ(last["rxTaken"], "0");
      EXPECT_NE(last["read"], "-") << "the connection has the port again";
      EXPECT_EQ(port(0), last["read"]);

      send(swi_, command({0x6C0F, connection, 0, 0, 0, 0, 0, 0}));
      barrier();
      EXPECT_EQ(port(0), "");
      EXPECT_EQ(h8mInUse(), inUse) << "nothing left held";
    }
  }
}

}  // namespace
