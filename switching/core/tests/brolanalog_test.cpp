// Real analog lines and trunks, the analog modem and the HDLC, music and
// FSK-sender endpoints in the switching process against brol's DSP manager
// and the board's port hardware: the send direction switched off and on,
// the attenuation a trunk reloads for its partner, the trunk's dial tone,
// the congestion report, an FSK message nobody waits for, the modem's
// delayed start, and the refusals of the kinds that switch little.

#include "support/brolAnalog.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace brolanalog_test {

using namespace brolAnalog;
using brolCalls::isdnPort;

const uint32_t congestionSig = 0x6C3B;
const uint32_t congestionEventSig = 0x4737;
const uint32_t fskSentSig = 0x4734;
const unsigned reloadAttenuationMethod = 25;
const uint32_t toneStartRecord = 32;
const uint32_t modemStartRecord = 66;
const uint16_t setUpOpcode = 0x3F;
const uint16_t toneGeneratorFunction = 6;

// 0x6C20: the dial-tone detector, its two parameters.
ExsimBytes dialToneDetector(uint16_t portRef, bool on)
{
  ExsimBytes bytes = broltest__signal(0x6C20, 20);
  broltest__putNet16(bytes, 10, portRef);
  bytes[12] = on ? 1 : 0;
  broltest__putNet16(bytes, 14, 0x13C);
  return bytes;
}

// 0x6C35: the dual-tone receiver.
ExsimBytes dualToneReceiver(uint16_t portRef, bool on, uint32_t channel = 0)
{
  ExsimBytes bytes = broltest__signal(0x6C35, 24);
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  bytes[16] = on ? 1 : 0;
  return bytes;
}

// 0x6C2F: the FSK demodulator, on the container's endpoint or the object's.
ExsimBytes fskDemodulator(uint16_t portRef, bool on, bool container, uint32_t channel = 0)
{
  ExsimBytes bytes = broltest__signal(0x6C2F, 28);
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  bytes[16] = on ? 1 : 0;
  bytes[17] = container ? 1 : 0;
  broltest__putNet32(bytes, 24, 1);
  return bytes;
}

// 0x6C45: the modem's V.42 update.
ExsimBytes modemUpdate(uint16_t portRef)
{
  ExsimBytes bytes = broltest__signal(0x6C45, 12);
  broltest__putNet16(bytes, 10, portRef);
  return bytes;
}

class BrolAnalog : public BrolAnalogTest {
 protected:
  bool step(const ExsimBytes& request)
  {
    send(swi_, request);
    barrier();
    return silent(brolCalls::failureSig, 50);
  }

  size_t occurrences(const std::string& text, size_t from) const
  {
    size_t n = 0;
    for (const std::string& got : texts(from)) n += got == text ? 1 : 0;
    return n;
  }

  // What the trunk's port slot sends into the switching device ("" none).
  std::string trunkSends() const { return ports_->connected(switchingDevice, 2, 14, 1); }
};

// The same exchange with this node a satellite.
class BrolAnalogSatellite : public BrolAnalog {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolAnalog::exchange();
    config.satellite = true;
    return config;
  }
};

TEST_F(BrolAnalog, TwoOffRequestsForbidTheSendSideOnceAndOneOnAllowsItAgain)
{
  allocate(trunkPort, 0, 2);
  allocate(basicRatePort, 1, 3);
  ASSERT_TRUE(step(brolCalls::command({0x6C09, 0x61, trunkPort, 0, basicRatePort, 1, 0, 0})));
  ASSERT_NE(trunkSends(), "") << "the trunk sends in the two-way connection";
  const std::string off = " AceAnalog: switchOneWaySend OFF calls forbidTxConnectionAccess()";
  const std::string on = " AceAnalog: switchOneWaySend ON calls allowTxConnectionAccess";
  const size_t from = textCount();
  ASSERT_TRUE(step(requester::analog(0x6C1E, trunkPort, 1, false)));
  ASSERT_TRUE(step(requester::analog(0x6C1E, trunkPort, 1, false)));
  EXPECT_EQ(trunkSends(), "");
  EXPECT_EQ(occurrences(off, from), 1u);
  ASSERT_TRUE(step(requester::analog(0x6C1E, trunkPort, 1, true)));
  EXPECT_NE(trunkSends(), "") << "sending again";
  EXPECT_EQ(occurrences(on, from), 1u);
  ASSERT_TRUE(step(requester::analog(0x6C1E, trunkPort, 1, true)));
  EXPECT_EQ(occurrences(on, from), 1u) << "a second on changes nothing";
}

TEST_F(BrolAnalog, ATrunkReloadsItsAttenuationForItsPartner)
{
  allocate(trunkPort, 0, 2);
  struct {
    const char* what;
    uint16_t partner;
    uint32_t channel;
    uint8_t type;
    uint64_t first, second;
  } const cases[] = {
      {"partner type 4 (basic rate)", basicRatePort, 1, 3, 1, 0},
      {"partner type 1 (trunk)", secondTrunkPort, 0, 2, 0, 1},
      {"partner type 3 (subscriber)", subscriberPort, 0, 1, 0, 0},
  };
  uint32_t id = 0x70;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    allocate(c.partner, c.channel, c.type);
    const size_t before = ports_->portCalls().size();
    ASSERT_TRUE(step(brolCalls::command({0x6C09, ++id, trunkPort, 0, c.partner, c.channel, 0, 0})));
    std::vector<PortTablePeerC::CallS> reloads;
    for (size_t i = before; i < ports_->portCalls().size(); ++i) {
      const PortTablePeerC::CallS call = ports_->portCalls()[i];
      if (call.method == reloadAttenuationMethod && call.a1 == 0x10000u + trunkPort) reloads.push_back(call);
    }
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_EQ(reloads[0].a2, c.first);
    EXPECT_EQ(reloads[0].a3, c.second);
    ASSERT_TRUE(step(brolCalls::command({0x6C0F, id, 0, 0, 0, 0, 0, 0})));
  }
}

TEST_F(BrolAnalog, DialToneOnATrunkIsTheTrunksDialTone)
{
  allocate(trunkPort, 0, 2);
  allocate(subscriberPort, 0, 1);
  struct {
    uint16_t port;
    uint32_t tone;
  } const cases[] = {{trunkPort, 29}, {subscriberPort, 2}};
  for (const auto& c : cases) {
    const size_t before = aceRecords(toneStartRecord).size();
    EXPECT_EQ(aceCall(c.port, 0, "startTone")["ok"], "1");
    // The record reaches the monitor on its own way.
    ASSERT_TRUE(broltest__eventually([&] { return aceRecords(toneStartRecord).size() > before; }));
    const auto records = aceRecords(toneStartRecord);
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_EQ(records.back().value, c.tone) << c.port;
    EXPECT_EQ(aceCall(c.port, 0, "stopTone")["ok"], "1");
  }
}

TEST_F(BrolAnalog, ADigitAboveFifteenIsSentAsFifteen)
{
  ASSERT_TRUE(step(requester::analog(0x6C21, subscriberPort, 3, true)));
  const struct {
    uint8_t digit;
    uint16_t tone;
  } cases[] = {{5, 5}, {15, 15}, {20, 15}};
  for (const auto& c : cases) {
    const size_t before = dsps_->commands().size();
    ASSERT_TRUE(step(requester::analog(0x6C22, subscriberPort, 4, true, 0, c.digit)));
    // The DSP manager answers once a command is queued: the set-up may reach
    // the DSP side after the step.
    ASSERT_TRUE(dsps_->awaitQuiet()) << "the manager's commands come to rest";
    std::vector<uint16_t> tones;
    const std::vector<DspPeerCommandS> commands = dsps_->commands();
    for (size_t i = before; i < commands.size(); ++i)
      if (commands[i].opcode() == setUpOpcode && commands[i].words.size() > 2 &&
          (commands[i].words[0] & 63) == toneGeneratorFunction)
        tones.push_back(commands[i].words[2]);
    EXPECT_EQ(tones, std::vector<uint16_t>{c.tone}) << unsigned(c.digit);
    ASSERT_TRUE(step(requester::analog(0x6C22, subscriberPort, 4, false)));
  }
}

TEST_F(BrolAnalog, ADigitTheSwitchingDeviceRefusesLeavesTheTransmitterItsSlotForTheNextDigit)
{
  allocate(subscriberPort, 0, 1);
  auto hears = [&] { return ports_->connected(switchingDevice, 2, 15, 0); };
  auto ownRead = [&] { return aceCall(subscriberPort, 0, "state")["ownRead"]; };
  ASSERT_TRUE(step(requester::analog(0x6C21, subscriberPort, 3, true)));
  const std::string held = ownRead();
  ASSERT_NE(held, "-");
  const uint32_t inUse = h8mInUse();

  ports_->refuseOneWay(true);
  send(swi_, requester::analog(0x6C22, subscriberPort, 4, true, 0, 5));
  barrier();
  ports_->refuseOneWay(false);
  EXPECT_EQ(ownRead(), held) << "the transmitter keeps its slot";
  EXPECT_EQ(h8mInUse(), inUse);
  EXPECT_EQ(hears(), "");

  const size_t from = dsps_->commands().size();
  ASSERT_TRUE(step(requester::analog(0x6C22, subscriberPort, 4, true, 0, 7)));
  EXPECT_EQ(hears(), held) << "the next digit sounds from it";
  EXPECT_TRUE(dsps_->waitFor([&] {
    const std::vector<DspPeerCommandS> commands = dsps_->commands();
    for (size_t i = from; i < commands.size(); ++i)
      if (commands[i].opcode() == setUpOpcode && commands[i].words.size() > 2 &&
          (commands[i].words[0] & 63) == toneGeneratorFunction && commands[i].words[2] == 7)
        return true;
    return false;
  }));
  ASSERT_TRUE(step(requester::analog(0x6C22, subscriberPort, 4, false)));
  ASSERT_TRUE(step(requester::analog(0x6C21, subscriberPort, 3, false)));
  EXPECT_EQ(ownRead(), "-");
  EXPECT_EQ(h8mInUse(), inUse - 1);
  EXPECT_EQ(hears(), "");
}

TEST_F(BrolAnalog, ACongestionToneIsReportedToTheProcessNamedInTheRequest)
{
  allocate(subscriberPort, 0, 1);
  const uint32_t reporter = ctlAsSeenByBrol();
  ASSERT_NE(reporter, 0u);
  ASSERT_TRUE(step(requester::congestion(subscriberPort, 0, true, reporter)));
  dspEvent(congestionEventSig, 0, subscriberPort, 0, 0);
  EXPECT_TRUE(waitForText("Congestion Tone Detector aborted"));
  EXPECT_TRUE(silent(congestionSig, 100)) << "a detector that stopped reports nothing";
  dspEvent(congestionEventSig, 0, subscriberPort, 0, 1);
  const ExsimBytes report = receive(congestionSig);
  ASSERT_EQ(report.size(), 16u);
  EXPECT_EQ(broltest__net16(report, 8), subscriberPort);
  EXPECT_EQ(broltest__net32(report, 12), 0u);
}

TEST_F(BrolAnalog, AnFskMessageNobodyAskedForIsAFailure)
{
  allocate(subscriberPort, 0, 1);
  const size_t from = textCount();
  dspEvent(fskSentSig, subscriberPort, 0, 1);
  EXPECT_TRUE(waitForText("AceAnalog: Fsk modulator msg sent failed", from));
}

TEST_F(BrolAnalog, TheModemStartsOneAndAHalfSecondsAfterTheConnectionAsItsPlaceTells)
{
  allocate(modemPort, 0, 26);
  allocate(isdnPort, 1, 3);
  struct {
    const char* what;
    bool fromOneWay;  // a one way made two way: nobody tells the direction
    bool modemFirst;  // port A of the request: the calling side
    const char* direction;
    bool disconnected;  // the disconnect comes before the start is due
    bool started;
  } const cases[] = {
      {"a one way made two way", true, true, "Analog Modem outgoing call", false, true},
      {"called: answers", false, false, "Analog Modem incoming call", false, true},
      {"calling: calls", false, true, "Analog Modem outgoing call", false, true},
      {"disconnected within 1500 ms", false, false, "Analog Modem incoming call", true, false},
  };
  uint32_t id = 0x50;
  std::vector<double> startsMs, referencesLateMs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t from = textCount();
    const size_t starts = aceRecords(modemStartRecord).size();
    ++id;
    if (c.fromOneWay) {
      ASSERT_TRUE(step(brolCalls::command({0x6C06, id, modemPort, 0, isdnPort, 1, 0, 0})));
    }
    const auto connected = std::chrono::steady_clock::now();
    const uint32_t sigNo = c.fromOneWay ? 0x6C07 : 0x6C09;
    const brolCalls::CommandS modemFirst{sigNo, id, modemPort, 0, isdnPort, 1, 0, 0};
    const brolCalls::CommandS modemSecond{sigNo, id, isdnPort, 1, modemPort, 0, 0, 0};
    const ExsimBytes connect = brolCalls::command(c.modemFirst ? modemFirst : modemSecond);
    // How late the kernel ends a wait of the start's length now.
    TestPeerTimeoutC reference(1500);
    if (c.disconnected) {
      // Queued right behind the connect, the disconnect is handled before
      // the start's timer can end, however late the process runs.
      send(swi_, connect);
      ASSERT_TRUE(step(brolCalls::command({0x6C0F, id, 0, 0, 0, 0, 0, 0})));
    } else {
      ASSERT_TRUE(step(connect));
    }
    EXPECT_TRUE(waitForText(c.direction, from));
    // The start is tried; this board's DSP makes no modems.
    const bool started = broltest__eventually([&] { return aceRecords(modemStartRecord).size() > starts; },
                                              c.started ? brolTestPatienceMs : 2500);
    EXPECT_EQ(started, c.started);
    referencesLateMs.push_back(reference.lateMs());
    if (started) {
      // Never before its time from the connect's request; judged late by
      // the median of the starts, each from the time the connect took
      // until its timer was set.
      const auto delayed = textTimes("Analog Modem start is delayed", from);
      ASSERT_EQ(delayed.size(), 1u);
      const auto startAt = aceRecords(modemStartRecord).back().at;
      const double sinceConnectMs = std::chrono::duration<double, std::milli>(startAt - connected).count();
      EXPECT_GE(sinceConnectMs, 1500);
      startsMs.push_back(std::chrono::duration<double, std::milli>(startAt - delayed[0]).count());
    }
    if (!c.disconnected) {
      ASSERT_TRUE(step(brolCalls::command({0x6C0F, id, 0, 0, 0, 0, 0, 0})));
    }
  }
  EXPECT_EQ("", testtime__once(testtime__median(startsMs), 1500, testtime__median(referencesLateMs), 1500));
  EXPECT_EQ(occurrences("Analog Modem, direction missing", 0), 1u) << "only the one way made two way";
  auto tone = aceCall(modemPort, 0, "startTone");
  EXPECT_EQ(tone["ok"], "1");
  EXPECT_EQ(tone["tone"], "0") << "nothing played";
  EXPECT_EQ(tone["h2m"], "255/255/5");
}

struct RefusalS {
  uint16_t port;
  const char* call;
  const char* ok;
  const char* error;
  const char* termType;
  bool reported;  // 'E' 20218
};

TEST_F(BrolAnalog, TheKindsThatSwitchLittleRefuseWhatTheyCannotDo)
{
  allocate(hdlcPort, 1, 9);
  allocate(musicPort, 0, 11);
  allocate(fskSenderPort, 2, 25);
  const std::vector<RefusalS> cases = {
      {hdlcPort, "connectTwoWay", "1", "70", "17", false},
      {hdlcPort, "connectTwoWay", "0", "41", "3", false},
      {hdlcPort, "disconnectTwoWay", "1", "70", "17", false},
      {hdlcPort, "disconnectTwoWay", "0", "41", "3", false},
      {hdlcPort, "connectTone", "0", "41", "3", false},
      {hdlcPort, "startDtmfSign", "0", "41", "3", true},
      {hdlcPort, "stopDtmfSign", "0", "41", "3", true},
      {musicPort, "connectRxTs", "0", "35", "5", true},
      {musicPort, "musicConnectTwoWay", "0", "35", "5", true},
      {musicPort, "disconnectRxTs", "0", "35", "5", true},
      {musicPort, "musicDisconnect", "0", "35", "5", true},
      {musicPort, "startDtmfSign", "0", "35", "5", true},
      {musicPort, "changeTone", "0", "35", "5", true},
      {musicPort, "disconnectTxTs", "1", "70", "17", false},
      {fskSenderPort, "connectTwoWay", "0", "35", "15", true},
      {fskSenderPort, "connectTone", "0", "35", "15", true},
      {fskSenderPort, "startMute", "0", "35", "15", true},
      {fskSenderPort, "stopDtmfReceiver", "0", "35", "15", true},
      {fskSenderPort, "startDtmfReceiver", "0", "35", "15", true},
  };
  for (const RefusalS& c : cases) {
    SCOPED_TRACE(std::to_string(c.port) + " " + c.call);
    const size_t reportsBefore = exchange_->reports().size();
    const uint32_t channel = c.port == hdlcPort ? 1 : c.port == fskSenderPort ? 2 : 0;
    auto got = aceCall(c.port, channel, c.call);
    EXPECT_EQ(got["ok"], c.ok);
    EXPECT_EQ(got["error"], c.error);
    EXPECT_EQ(got["termType"], c.termType);
    if (!c.reported) continue;
    ASSERT_TRUE(broltest__eventually([&] { return exchange_->reports().size() > reportsBefore; }));
    const auto report = exchange_->reports().back();
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.code, 20218);
    const bool namesPort = std::string(c.call) == "startDtmfReceiver";
    EXPECT_EQ(report.p1, namesPort ? uint32_t(fskSenderPort) : 0u);
    EXPECT_EQ(report.p2, namesPort ? 2u : 0u);
  }
  auto refused = aceCall(fskSenderPort, 2, "startMute");
  EXPECT_NE(refused["objId"], "0") << "the FSK sender names itself";
  auto music = aceCall(musicPort, 0, "disconnectTxTs");
  EXPECT_EQ(music["h8m"], "0/0/1") << "the music is on highway 0, slot 0";
  EXPECT_EQ(aceCall(fskSenderPort, 2, "stopTone")["h2m"], "255/255/0");
}

TEST_F(BrolAnalog, MusicSendsIntoAConnectionTwiceWithoutSwitching)
{
  allocate(musicPort, 0, 11);
  allocate(isdnPort, 1, 3);
  const size_t from = textCount();
  ASSERT_TRUE(step(brolCalls::command({0x6C06, 0x81, musicPort, 0, isdnPort, 1, 0, 0})));
  EXPECT_TRUE(waitForText("Music Ace will not be connected, permanently connected.", from));
  auto again = aceCall(musicPort, 0, "connectTxTs");
  EXPECT_EQ(again["ok"], "1");
  EXPECT_EQ(again["state"], "3");
  EXPECT_TRUE(waitForText("AceMusic TX already connected", from));
  ASSERT_TRUE(step(brolCalls::command({0x6C0F, 0x81, 0, 0, 0, 0, 0, 0})));
}

TEST_F(BrolAnalog, ALineWithoutObjectIsServedByTheContainersEndpointUntilItsStop)
{
  const uint32_t ctl = ctlAsSeenByBrol();
  ASSERT_NE(ctl, 0u);
  struct {
    const char* what;
    ExsimBytes on, off;
    const char* afterStop;
  } const cases[] = {
      {"DTMF receiver", requester::analog(0x6C1F, subscriberPort, 0, true, ctl),
       requester::analog(0x6C1F, subscriberPort, 0, false), "0 analogue objects found"},
      {"dual-tone receiver", dualToneReceiver(subscriberPort, true), dualToneReceiver(subscriberPort, false),
       "0 analogue objects found"},
      {"FSK demodulator", fskDemodulator(subscriberPort, true, true), fskDemodulator(subscriberPort, false, true),
       "0 analogue objects found"},
      // Its stop cleans nothing up.
      {"dial-tone detector", dialToneDetector(subscriberPort, true), dialToneDetector(subscriberPort, false),
       "1 analogue objects found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t commands = dsps_->commands().size();
    ASSERT_TRUE(step(c.on));
    EXPECT_EQ(containerDump(), "1 analogue objects found");
    EXPECT_TRUE(dsps_->waitFor([&] {
      const std::vector<DspPeerCommandS> all = dsps_->commands();
      for (size_t i = commands; i < all.size(); ++i)
        if (all[i].opcode() == setUpOpcode) return true;
      return false;
    })) << "a DSP function set up";
    if (std::string(c.what) == "DTMF receiver") {
      // Its digits go to the process the request names.
      ExsimBytes digit = broltest__signal(0x4708, 24);
      broltest__putNet32(digit, 12, subscriberPort);
      digit[20] = 12;
      send(swi_, digit);
      const ExsimBytes report = receive(0x039B);
      ASSERT_EQ(report.size(), 68u);
      EXPECT_EQ(report[52], '#');
      EXPECT_EQ(broltest__net16(report, 22), subscriberPort);
    }
    ASSERT_TRUE(step(c.off));
    EXPECT_EQ(containerDump(), c.afterStop);
  }
}

TEST_F(BrolAnalog, AStopOnAnotherChannelLeavesTheObjectsEndpointToTheObject)
{
  struct {
    const char* what;
    ExsimBytes off;
  } const cases[] = {
      {"dual-tone receiver", dualToneReceiver(subscriberPort, false, 5)},
      {"FSK demodulator", fskDemodulator(subscriberPort, false, true, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    allocate(subscriberPort, 0, 1);
    ASSERT_EQ(containerDump(), "1 analogue objects found");
    send(swi_, c.off);
    EXPECT_EQ(containerDump(), "1 analogue objects found") << "the object still holds it";
    ExsimBytes release = broltest__signal(0x6C03, 24);
    broltest__putNet16(release, 10, subscriberPort);
    ASSERT_TRUE(step(release));
    EXPECT_EQ(containerDump(), "0 analogue objects found") << "it goes with its last holder";
  }
}

TEST_F(BrolAnalog, AnAnalogObjectOnAPortOfAnotherTypeTakesItsEndpointAlongWhenFreed)
{
  // The system manager has no such port: its type is undefined there.
  const uint16_t unlistedPort = 99;
  ExsimBytes release = broltest__signal(0x6C03, 24);
  broltest__putNet16(release, 10, unlistedPort);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    allocate(unlistedPort, 0, 1);
    ASSERT_EQ(containerDump(), "1 analogue objects found");
    ASSERT_TRUE(step(release));
    EXPECT_EQ(containerDump(), "0 analogue objects found");
  }
}

TEST_F(BrolAnalog, ObjectRequestsWithoutTheirEndpointAreAnswered)
{
  allocate(subscriberPort, 0, 1);
  allocate(modemPort, 0, 26);
  struct {
    const char* what;
    ExsimBytes request;
    uint32_t requestCode;
    uint32_t error;  // 0: any
    const char* text;
  } const cases[] = {
      {"FSK demodulator of no object", fskDemodulator(trunkPort, true, false), 48, 0,
       "Fsk demodulator aborted, switch object not found, pRef:040,000"},
      {"V.42 update of no object", modemUpdate(brolCalls::unknownPort), 53, 0,
       "Analog modem update disc, switch object not found, pRef:099,"},
      {"V.42 update of a line", modemUpdate(subscriberPort), 53, 0, "Analog modem aborted, ACE not found, pRef:041,"},
      {"V.42 update of a modem not running", modemUpdate(modemPort), 53, 54, "Analog modem update disc failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t from = textCount();
    send(swi_, c.request);
    const ExsimBytes failure = receive(brolCalls::failureSig);
    ASSERT_FALSE(failure.empty());
    EXPECT_EQ(broltest__net32(failure, brolCalls::requestAt), c.requestCode);
    if (c.error != 0) {
      EXPECT_EQ(broltest__net32(failure, brolCalls::errorAt), c.error);
    }
    EXPECT_TRUE(waitForText(c.text, from));
  }
}

TEST_F(BrolAnalog, TheFskModulatorPlaysTowardThePortOrTheConnectionAndItsStopGivesTheSideBack)
{
  allocate(subscriberPort, 0, 1);
  auto hears = [&] { return ports_->connected(switchingDevice, 2, 15, 0); };
  auto sends = [&] { return ports_->connected(switchingDevice, 2, 15, 1); };
  // A DSP function set up since index from into the slot "h/s".
  auto setUpInto = [&](size_t from, const std::string& slot) {
    return dsps_->waitFor([&] {
      const std::vector<DspPeerCommandS> all = dsps_->commands();
      for (size_t i = from; i < all.size(); ++i) {
        if (all[i].opcode() != setUpOpcode || all[i].words.size() < 2 || all[i].words[1] < 0x2000) continue;
        const unsigned word = all[i].words[1] - 0x2000;
        if (std::to_string(word / 128) + "/" + std::to_string(word % 128) == slot) return true;
      }
      return false;
    });
  };
  struct {
    const char* call;
    const char* ownWrite;  // "*": a slot, "-": none
    const char* ownRead;
    const char* rxTaken;
    const char* txTaken;
    bool portHearsOwnRead;
    bool portSendsOwnWrite;
  } const steps[] = {
      // Toward the connection: into an own write slot, the port not switched.
      {"fskModulatorTx", "*", "-", "0", "1", false, false},
      {"fskModulatorStop", "*", "-", "0", "0", false, false},
      // Toward the port: from an own read slot that the port hears.
      {"fskModulatorRx", "*", "*", "1", "0", true, false},
      {"fskModulatorStop", "*", "-", "0", "0", false, false},
      // The DTMF transmitter's own read slot, already held, is the target;
      // the stop leaves it to the transmitter, whose release gives it back.
      {"dtmfTx", "*", "*", "0", "0", false, false},
      {"fskModulatorRx", "*", "*", "1", "0", true, false},
      {"fskModulatorStop", "*", "*", "0", "0", false, false},
      {"dtmfTxRelease", "*", "-", "0", "0", false, false},
      // The demodulator listens on the own write slot that the port says into.
      {"fskDemodulator", "*", "-", "0", "0", false, true},
      {"fskDemodulatorStop", "-", "-", "0", "0", false, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.call);
    const size_t from = dsps_->commands().size();
    auto got = aceCall(subscriberPort, 0, step.call);
    EXPECT_EQ(got["ok"], "1");
    EXPECT_EQ(got["ownWrite"] != "-", std::string(step.ownWrite) == "*") << got["ownWrite"];
    EXPECT_EQ(got["ownRead"] != "-", std::string(step.ownRead) == "*") << got["ownRead"];
    EXPECT_EQ(got["rxTaken"], step.rxTaken);
    EXPECT_EQ(got["txTaken"], step.txTaken);
    EXPECT_EQ(hears() == got["ownRead"], step.portHearsOwnRead) << hears();
    EXPECT_EQ(sends() == got["ownWrite"], step.portSendsOwnWrite) << sends();
    const std::string call = step.call;
    if (call == "fskModulatorRx") {
      EXPECT_TRUE(setUpInto(from, got["ownRead"]));
    }
    if (call == "fskModulatorTx" || call == "fskDemodulator") {
      EXPECT_TRUE(setUpInto(from, got["ownWrite"]));
    }
  }
}

TEST_F(BrolAnalog, TheEndOfAOneWayGivesATrunkItsSendingBackAndDropsItsDtmfTransmitter)
{
  allocate(basicRatePort, 1, 3);
  struct {
    const char* what;
    uint16_t port;
    uint8_t type;
    uint8_t logicalSlot;
    bool restored;  // only a trunk is
  } const cases[] = {{"trunk", trunkPort, 2, 14, true}, {"subscriber line", subscriberPort, 1, 15, false}};
  uint32_t id = 0x90;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    allocate(c.port, 0, c.type);
    const uint32_t idle = h8mInUse();
    ASSERT_TRUE(step(brolCalls::command({0x6C06, ++id, c.port, 0, basicRatePort, 1, 0, 0})));
    ASSERT_TRUE(step(requester::analog(0x6C1E, c.port, 1, false)));  // its sending off
    ASSERT_TRUE(step(requester::analog(0x6C21, c.port, 0, true)));   // a DTMF transmitter
    const size_t from = textCount();
    ASSERT_TRUE(step(brolCalls::command({0x6C0F, id, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(waitForText(" AceAnalog: Stop and dealloc Dtmf Transmitter", from, c.restored ? brolTestPatienceMs : 200), c.restored);
    EXPECT_EQ(waitForText(" AceAnalog: TX connected again", from, c.restored ? brolTestPatienceMs : 200), c.restored);
    EXPECT_EQ(h8mInUse(), idle + (c.restored ? 0 : 1)) << "the transmitter's own slot";
    // The next call hears the line only when its sending came back.
    ASSERT_TRUE(step(brolCalls::command({0x6C09, ++id, c.port, 0, basicRatePort, 1, 0, 0})));
    EXPECT_EQ(ports_->connected(switchingDevice, 2, c.logicalSlot, 1) != "", c.restored);
    ASSERT_TRUE(step(brolCalls::command({0x6C0F, id, 0, 0, 0, 0, 0, 0})));
  }
}

// A modulator or alert signal that cannot start toward a line in a call is
// refused; a satellite also reports it undone to the requester.
void jobsTowardALineInACall(RequesterPeerC& requester, bool satellite)
{
  struct {
    const char* what;
    RequesterBytes request;
    uint32_t requestCode;
    uint32_t report;  // sent only by a satellite
    uint32_t reference;
  } const cases[] = {
      {"FSK modulator", requester::fskModulator(subscriberPort, 0, true, false, 0xB1, 1, "CLIP"), 49, 0x6C31, 0xB1},
      {"alert signal", requester::alert(subscriberPort, 0, 1, 0xB2), 50, 0x6C34, 0xB2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t failures = requester.received(brolCalls::failureSig).size();
    requester.send(c.request);
    ASSERT_TRUE(requester.waitFor(brolCalls::failureSig, failures + 1)) << "refused";
    EXPECT_EQ(requester.received(brolCalls::failureSig).back().net32(brolCalls::requestAt), c.requestCode);
    ASSERT_EQ(requester.waitFor(c.report, 1, satellite ? brolTestPatienceMs : 300), satellite);
    if (!satellite) continue;
    const RequesterSignalS report = requester.received(c.report).back();
    EXPECT_EQ(report.bytes.size(), 24u);
    EXPECT_EQ(report.net16(8), subscriberPort);
    EXPECT_EQ(report.net32(16), c.reference);
    EXPECT_EQ(report.bytes[20], 0) << "result 0";
  }
}

TEST_F(BrolAnalog, JobsTowardALineInACallAreRefusedAndAnsweredWithoutLateReports)
{
  allocate(subscriberPort, 0, 1);
  allocate(basicRatePort, 1, 3);
  ASSERT_TRUE(step(brolCalls::command({0x6C09, 0xA1, subscriberPort, 0, basicRatePort, 1, 0, 0})));
  jobsTowardALineInACall(requester_, false);
}

TEST_F(BrolAnalogSatellite, JobsTowardALineInACallAreRefusedAndReportedUndone)
{
  allocate(subscriberPort, 0, 1);
  allocate(basicRatePort, 1, 3);
  ASSERT_TRUE(step(brolCalls::command({0x6C09, 0xA1, subscriberPort, 0, basicRatePort, 1, 0, 0})));
  jobsTowardALineInACall(requester_, true);
}

}  // namespace
