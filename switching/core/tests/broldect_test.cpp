// DECT handsets made for real in the switching program with brol's DSP
// manager: two base stations on Fladix ports, whose port calls and
// switching device the port table plays, and the baseplate's DSP with DECT
// channels. A handset's call runs through a conversion channel and the
// DSP's DECT conversion, is handed over to the second base station and is
// torn down; the B-channel requests and their edge cases go through 0x6C01
// and 0x6C04 as call control sends them. What only a path or a tone calls
// (tone slots, DTMF signs, the partner's type) the test program calls on
// the real endpoint.

#include "support/brolCalls.h"

#include "porttablepeer.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace broldect_test {

using namespace brolCalls;
using Clock = std::chrono::steady_clock;

enum : uint16_t { baseA = 40, baseB = 41, handsets = 4094 };
const uint64_t deviceA = 0xA000, deviceB = 0xB000, switchingDevice = 0x9100;
const uint8_t logicalHw = 2, pairA0 = 40, pairA1 = 41, pairB0 = 50;
const uint32_t bChannelInfoSig = 0x6C04;
const uint32_t deleteSig = 0x6C0F;
const uint16_t setUpOpcode = 0x3F, releaseOpcode = 0x3A, updateOpcode = 0x33;
// The DECT mute timer.
const uint32_t muteMs = 512;
// Port methods of the hardware: the port pair joined to and parted from
// its H2M slot.
const unsigned connectTwoWayMethod = 23, disconnectTwoWayMethod = 24;
// Halves of a port slot: an even channel sends and hears in the high half.
const unsigned lowHalf = 1, highHalf = 2;
enum : uint32_t { assign = 0, assignSecond = 1, switchOver = 2, deassign = 3, deassignSecond = 4 };

std::vector<PortTablePortS> baseStations()
{
  PortTablePortS a{baseA, 20, 12, 4, deviceA, switchingDevice, 0, {}};
  a.channels[0] = {255, 255, logicalHw, pairA0};  // shared through the DECT slot administrator
  a.channels[1] = {1, 20, logicalHw, pairA1};     // the hardware gives the slot
  PortTablePortS b{baseB, 21, 12, 4, deviceB, switchingDevice, 0, {}};
  b.channels[0] = {255, 255, logicalHw, pairB0};
  return {a, b};
}

ExsimBytes handsetAlloc(uint16_t handset, uint32_t info, uint16_t port, uint32_t channel)
{
  ExsimBytes bytes = allocRequest(handsets, handset, 6);
  broltest__putNet16(bytes, 28, handset);
  broltest__putNet32(bytes, 32, info);
  broltest__putNet16(bytes, 36, port);
  broltest__putNet32(bytes, 40, channel);
  return bytes;
}

ExsimBytes bChannel(uint16_t handset, uint32_t info, uint16_t port = 0, uint32_t channel = 0)
{
  ExsimBytes bytes = broltest__signal(bChannelInfoSig, 32);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, handset);
  broltest__putNet32(bytes, 12, info);
  broltest__putNet16(bytes, 16, port);
  broltest__putNet32(bytes, 20, channel);
  return bytes;
}

// 0x6C1A: the dial tone for a handset.
ExsimBytes toneOf(uint16_t handset)
{
  ExsimBytes bytes = command({0x6C1A, 0, handsets, handset, 0, 0, 0, 0});
  broltest__putNet32(bytes, 36, 2);
  return bytes;
}

// 0x2B01: a DTMF job of the digit 5 from handset 7 toward the network.
ExsimBytes digitFiveTowardTheNetwork()
{
  ExsimBytes job = broltest__signal(0x2B01, 34);
  job[8] = 1;
  broltest__putNet16(job, 12, handsets);
  broltest__putNet32(job, 16, 7);
  job[20] = 1;
  memcpy(job.data() + 28, "5", 2);
  return job;
}

struct SlotS {
  unsigned highway, slot, mode;
};

SlotS slotOf(const std::string& text)
{
  SlotS slot{255, 255, 0};
  std::istringstream in(text);
  char slash;
  in >> slot.highway >> slash >> slot.slot >> slash >> slot.mode;
  return slot;
}

// The DSP's word of a DECT ADPCM half and of a PCM slot on an H8M highway.
uint16_t adpcmWord(const SlotS& s) { return uint16_t(s.slot + s.highway * 128 + s.mode * 2048 + 0x4000); }
uint16_t pcmWord(const SlotS& s) { return uint16_t(s.slot + s.highway * 128 + 0x2000); }

class BrolDect : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    for (const PortTablePortS& port : baseStations()) config.ports[port.portRef] = {port.interfaceType, 0, port.absolute};
    return config;
  }

  // The calls' ports and the two base stations.
  std::vector<PortTablePortS> portTable() const override
  {
    std::vector<PortTablePortS> ports = BrolCallsTest::portTable();
    for (const PortTablePortS& port : baseStations()) ports.push_back(port);
    return ports;
  }

  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolCallsTest::baseplate();
    dsp.counts[42] = 4;  // DECT processing channels
    return dsp;
  }

  virtual uint8_t dectChannels() const { return 2; }

  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    // A load with DSP function 0 makes the DECT channels.
    loadDspFunctions({{0, dectChannels()}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dsps_->waitFor([&] {
      size_t setUps = 0;
      for (const DspPeerCommandS& command : dsps_->commandsOf(0)) setUps += command.opcode() == setUpOpcode ? 1 : 0;
      return setUps >= 38;
    })) << "the tone bank again";
    send(swi_, allocRequest(analogPort, 0, 1));
    barrier();
    h8mBefore_ = h8mInUse();
  }

  // The handset on channel channel of a base station, answered by nothing.
  void allocateHandset(uint16_t handset, uint16_t port, uint32_t channel)
  {
    send(swi_, handsetAlloc(handset, assign, port, channel));
    barrier();
    ASSERT_TRUE(silent(failureSig, 50)) << "handset " << handset << " allocated";
  }

  // A two-way call of handset 7 on base A channel 0 with the analog line.
  void call()
  {
    allocateHandset(7, baseA, 0);
    callStart_ = Clock::now();
    callReference_ = std::make_unique<TestPeerTimeoutC>(muteMs);
    send(swi_, command({0x6C09, 0x31, analogPort, 0, handsets, 7, 0, 0}));
    barrier();
    ASSERT_TRUE(silent(failureSig, 50)) << "the call is built";
    // Connected for receiving, then again for both directions; the
    // commands reach the DSP one at a time.
    ASSERT_TRUE(dsps_->waitFor([&] { return dect(setUpOpcode, callStart_).size() == 2; }));
  }

  // The reference for the call's mute timer, started with the call.
  std::unique_ptr<TestPeerTimeoutC> callReference_;

  static double msSince(Clock::time_point from, Clock::time_point to)
  {
    return std::chrono::duration<double, std::milli>(to - from).count();
  }

  void request(const ExsimBytes& bytes)
  {
    send(swi_, bytes);
    barrier();
    ASSERT_TRUE(silent(failureSig, 50));
  }

  // The DSP's DECT commands in the order they came: connection set-ups
  // (word 0 is 1 and five words), updates and DECT releases.
  std::vector<DspPeerCommandS> dectCommands() const
  {
    std::vector<DspPeerCommandS> out;
    for (const DspPeerCommandS& c : dsps_->commands()) {
      const bool dectWord = !c.words.empty() && c.words[0] == 1;
      const uint16_t opcode = c.opcode();
      const bool setUp = opcode == setUpOpcode && c.words.size() == 5;
      if (opcode == updateOpcode || (dectWord && (opcode == releaseOpcode || setUp))) out.push_back(c);
    }
    return out;
  }

  // Those of one opcode since since.
  std::vector<DspPeerCommandS> dect(uint16_t opcode, Clock::time_point since = Clock::time_point()) const
  {
    std::vector<DspPeerCommandS> out;
    for (const DspPeerCommandS& c : dectCommands())
      if (c.at >= since && c.opcode() == opcode) out.push_back(c);
    return out;
  }

  std::vector<PortTablePeerC::CallS> portCalls(unsigned method) const
  {
    std::vector<PortTablePeerC::CallS> out;
    for (const auto& c : ports_->portCalls())
      if (c.method == method) out.push_back(c);
    return out;
  }

  // The analog line's end of the call: what it reads is what the handset
  // says.
  SlotS analogReads() const
  {
    for (const std::string& line : aceLinesFrom(0)) {
      const size_t at = line.find("connectTwoWay end=");
      if (at == std::string::npos) continue;
      return slotOf(line.substr(line.find("rd=", at) + 3));
    }
    return {255, 255, 0};
  }

  // Until the DSP's queue has drained: the switching process has handled
  // every request sent before (its DSP calls wait for their answers) and
  // the DSP manager has no command left for its DSPs; then, for what a
  // timer sends, a while without a new command.
  void settle()
  {
    barrier();
    ASSERT_TRUE(dsps_->awaitQuiet()) << "the manager's commands come to rest";
    size_t seen = dsps_->commands().size();
    Clock::time_point quietSince = Clock::now();
    const Clock::time_point end = quietSince + std::chrono::seconds(30);
    while (Clock::now() - quietSince < std::chrono::milliseconds(300) && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const size_t now = dsps_->commands().size();
      if (now != seen) quietSince = Clock::now();
      seen = now;
    }
  }

  bool monitorSaid(const std::string& text) const
  {
    for (const ExsimBytes& sig : exchange_->received("crMonSwitchProc", textSig))
      if (std::search(sig.begin(), sig.end(), text.begin(), text.end()) != sig.end()) return true;
    return false;
  }

  // The DSP's simple connects set up since since that feed the DECT
  // conversion from the PCM slot.
  size_t pcmInputsFrom(const SlotS& pcm, Clock::time_point since) const
  {
    size_t n = 0;
    for (const DspPeerCommandS& c : dsps_->commands())
      n += c.at >= since && c.opcode() == setUpOpcode && c.words.size() == 3 && c.words[2] == pcmWord(pcm) ? 1 : 0;
    return n;
  }

  // What the handset hears: the PCM input of its conversion, last set up.
  uint16_t heard() const
  {
    uint16_t word = 0;
    for (const DspPeerCommandS& c : dsps_->commands())
      if (c.opcode() == setUpOpcode && c.words.size() == 3) word = c.words[2];
    return word;
  }

  // Where what the handset says goes: the PCM output of its conversion.
  uint16_t said() const { return dect(setUpOpcode).back().words[3]; }

  // The reports of a code that came since index from of all reports.
  std::vector<ExchangeSimC::ReportS> reportsSince(size_t from, uint16_t code) const
  {
    std::vector<ExchangeSimC::ReportS> out;
    const auto all = exchange_->reports();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].code == code) out.push_back(all[i]);
    return out;
  }

  // Handsets from 100 on take tones until one is refused.
  struct RefusalS {
    uint16_t handset = 0;
    ExsimBytes failure;
    size_t reports = 0;   // before the refused request
    uint32_t h8mInUse = 0;
    Clock::time_point at;
  };
  RefusalS tonesUntilRefused(uint16_t limit)
  {
    RefusalS refusal;
    for (uint16_t handset = 100; handset < 100 + limit && refusal.failure.empty(); ++handset) {
      // The pair whose slot the hardware gives.
      allocateHandset(handset, baseA, 2);
      settle();
      refusal.handset = handset;
      refusal.reports = exchange_->reports().size();
      refusal.h8mInUse = h8mInUse();
      refusal.at = Clock::now();
      send(swi_, toneOf(handset));
      barrier();
      // Either the tone is refused or its set-up reaches the DSP.
      const Clock::time_point giveUp = refusal.at + std::chrono::milliseconds(brolTestPatienceMs);
      do {
        refusal.failure = receive(failureSig, 100);
      } while (refusal.failure.empty() && dect(setUpOpcode, refusal.at).empty() && Clock::now() < giveUp);
    }
    return refusal;
  }

  // The refused handset: no tone, nothing connected, nothing held.
  void expectNothingHeld(const RefusalS& refusal)
  {
    settle();
    EXPECT_TRUE(dect(setUpOpcode, refusal.at).empty()) << "nothing connected";
    EXPECT_NE(aceCall(handsets, refusal.handset, "state")["state"], "4") << "no tone state";
    EXPECT_EQ(h8mInUse(), refusal.h8mInUse) << "no conversion channel kept";
  }

  uint32_t h8mBefore_ = 0;
  Clock::time_point callStart_;
};

TEST_F(BrolDect, AssigningTheBChannelJoinsThePortPairToAnH2MSlotOfItsOwn)
{
  allocateHandset(7, baseA, 0);
  const auto joins = portCalls(connectTwoWayMethod);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].a1, deviceA);
  EXPECT_EQ(joins[0].a2, 0u) << "channel 0 is pair 0";
  EXPECT_NE(joins[0].a4, 255u) << "a slot from the DECT slot administrator";
  EXPECT_EQ(ports_->crossConnects(), 0u) << "nothing switched before a call";
  EXPECT_TRUE(dect(setUpOpcode).empty()) << "no DSP before a call";
}

TEST_F(BrolDect, APcmCallRunsThroughAConversionChannelAndTheDspWhichIsUpdated512MsLater)
{
  call();
  const SlotS down = slotOf(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 0, highHalf));
  const SlotS up = slotOf(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 1, highHalf));
  ASSERT_NE(down.slot, 255u) << "the handset hears the conversion channel";
  ASSERT_NE(up.slot, 255u) << "and says into it";
  EXPECT_EQ(std::make_pair(down.highway, down.slot), std::make_pair(up.highway, up.slot)) << "one H8M slot";
  EXPECT_EQ(down.mode, highHalf);
  EXPECT_EQ(up.mode, lowHalf);
  EXPECT_EQ(h8mInUse(), h8mBefore_ + 3) << "the call's two slots and the conversion channel";

  const auto setUps = dect(setUpOpcode, callStart_);
  const DspPeerCommandS& last = setUps.back();
  EXPECT_EQ(last.words[1], adpcmWord(down)) << "ADPCM output: what the handset hears";
  EXPECT_EQ(last.words[2], adpcmWord(up)) << "ADPCM input: what the handset says";
  EXPECT_EQ(last.words[3], pcmWord(analogReads())) << "PCM output: into what the analog line hears";
  const auto updates = dect(updateOpcode, callStart_);
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.front().words[0], 0xA600u | 0x9000u) << "the analog partner's echo word, soft mute at first";
  // The DSP manager answers once a command is queued, so the timer runs
  // from the request, not from the command's arrival at the DSP.
  ASSERT_TRUE(dsps_->waitFor([&] { return dect(updateOpcode, last.at).size() == 1; }, brolTestPatienceMs));
  const DspPeerCommandS mute = dect(updateOpcode, last.at).front();
  // Late also by the time the call took until its last set-up reached the
  // DSP, about when the timer was set.
  EXPECT_EQ("", testtime__once(msSince(callStart_, mute.at), muteMs,
                               callReference_->lateMs() + msSince(callStart_, last.at)));
  EXPECT_TRUE(dsps_->waitFor([&] { return dect(updateOpcode, last.at).size() > 1; }, 1000) == false)
      << "one update per connection";
  EXPECT_EQ(mute.words[0], 0xA600u) << "the control word without soft mute";
  EXPECT_EQ(mute.channel(), last.channel());
}

TEST_F(BrolDect, AHandoverHearsOnBothBaseStationsThenMovesTheSpeechAndReleasesTheFirst)
{
  call();
  const std::string hears = ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 0, highHalf);
  const std::string says = ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 1, highHalf);
  struct StepS {
    const char* what;
    ExsimBytes request;
    std::string aHears, aSays, bHears, bSays;
  } const steps[] = {
      {"second B channel", bChannel(7, assignSecond, baseB, 0), hears, says, hears, ""},
      {"switch", bChannel(7, switchOver), hears, "", hears, says},
      {"first released", bChannel(7, deassignSecond), "", "", hears, says},
  };
  for (const StepS& step : steps) {
    SCOPED_TRACE(step.what);
    request(step.request);
    EXPECT_EQ(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 0, highHalf), step.aHears);
    EXPECT_EQ(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 1, highHalf), step.aSays);
    EXPECT_EQ(ports_->connectedHalf(switchingDevice, logicalHw, pairB0, 0, highHalf), step.bHears);
    EXPECT_EQ(ports_->connectedHalf(switchingDevice, logicalHw, pairB0, 1, highHalf), step.bSays);
  }
  const auto joins = portCalls(connectTwoWayMethod);
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[1].a1, deviceB);
  const auto parts = portCalls(disconnectTwoWayMethod);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].a1, deviceA) << "the first base station's pair parted";
}

TEST_F(BrolDect, AReceiveResetWhileSendingReconnectsForSendingAndRestartsTheMuteTimer)
{
  allocateHandset(7, baseA, 0);
  request(allocRequest(analogPort, 1, 1));
  // The handset says to the line on channel 0 and hears the one on channel 1.
  request(command({0x6C06, 0x33, handsets, 7, analogPort, 0, 0, 0}));
  ASSERT_TRUE(dsps_->waitFor([&] { return dect(setUpOpcode).size() == 1; }));
  const uint16_t channel = dect(setUpOpcode).front().channel();
  // A timer's update of the handset's conversion: the control word without
  // the soft mute of a connect's first word.
  const uint16_t softMute = 0x9000;
  auto isMute = [&](const DspPeerCommandS& c) {
    return c.opcode() == updateOpcode && c.channel() == channel && !c.words.empty() && c.words[0] != 0 &&
           (c.words[0] & softMute) != softMute;
  };
  auto mutesFrom = [&](size_t from) {
    std::vector<DspPeerCommandS> out;
    const auto all = dectCommands();
    for (size_t i = from; i < all.size(); ++i)
      if (isMute(all[i])) out.push_back(all[i]);
    return out;
  };
  // The sending connection's own update first: what comes later is the
  // hearing connection's and the reset's.
  ASSERT_TRUE(dsps_->waitFor([&] { return mutesFrom(0).size() == 1; }));
  const size_t before = dectCommands().size();

  // The switching process is held in a second handset's B channel while
  // the hearing connection, a third handset's B channel and the reset
  // queue behind it: the reset comes before the connection's timer can.
  ports_->holdTwoWay(true);
  struct LetGoS {
    PortTablePeerC& ports;
    ~LetGoS() { ports.holdTwoWay(false); }
  } letGo{*ports_};
  send(swi_, handsetAlloc(8, assign, baseB, 0));
  ASSERT_TRUE(broltest__eventually([&] { return ports_->twoWaysHeld() == 1; }));
  send(swi_, command({0x6C06, 0x34, analogPort, 1, handsets, 7, 0, 0}));
  send(swi_, handsetAlloc(9, assign, baseA, 1));
  send(swi_, command({deleteSig, 0x34, 0, 0, 0, 0, 0, 0}));
  ports_->letGoTwoWay();
  // Connected for hearing, its timer running, the process is held again in
  // the third handset's B channel until well after that timer is due: the
  // reset finds it due, the order a loaded machine may bring.
  ASSERT_TRUE(broltest__eventually([&] { return ports_->twoWaysHeld() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  // Behind the reset and the due timer, before any timer the reset starts:
  // the third handset's tone, whose DECT set-up marks the order.
  send(swi_, toneOf(9));
  // The reset is handled after this.
  const Clock::time_point reset = Clock::now();
  TestPeerTimeoutC reference(muteMs);
  ports_->letGoTwoWay();
  barrier();
  ASSERT_TRUE(silent(failureSig, 50));

  ASSERT_TRUE(dsps_->waitFor([&] { return !mutesFrom(before).empty(); }));
  EXPECT_FALSE(dsps_->waitFor([&] { return mutesFrom(before).size() > 1; }, 1000)) << "one update";
  // The handset's commands in order, and T for the tone's set-up.
  std::string order;
  std::vector<DspPeerCommandS> setUps;
  const auto all = dectCommands();
  for (size_t i = before; i < all.size(); ++i) {
    const DspPeerCommandS& c = all[i];
    if (c.channel() != channel) {
      order += c.opcode() == setUpOpcode ? "T" : "";
      continue;
    }
    if (c.opcode() == setUpOpcode) setUps.push_back(c);
    order += c.opcode() == setUpOpcode ? "S" : c.opcode() == releaseOpcode ? "R" : isMute(c) ? "M" : "";
  }
  EXPECT_EQ(order, "RSRSTM") << "the connection and the reset each reconnect; one update, from the reset's timer";
  ASSERT_EQ(setUps.size(), 2u);
  const DspPeerCommandS& both = setUps[0];
  const DspPeerCommandS& sending = setUps[1];
  EXPECT_EQ(sending.words[1], 5u * 128 + 0 + 1 * 2048) << "nothing to hear: the idle ADPCM output";
  EXPECT_EQ(sending.words[2], both.words[2]) << "what the handset says";
  EXPECT_EQ(sending.words[3], both.words[3]) << "still goes to the line on channel 0";
  const DspPeerCommandS mute = mutesFrom(before).front();
  // Timed from the reset, not from the connection before it; late also by
  // the time until the reset's set-up reached the DSP.
  EXPECT_EQ("", testtime__once(msSince(reset, mute.at), muteMs, reference.lateMs() + msSince(reset, sending.at)));
}

TEST_F(BrolDect, TeardownReleasesTheDspResourceTheChannelAndThePort)
{
  call();
  const Clock::time_point before = Clock::now();
  request(command({deleteSig, 0x31, 0, 0, 0, 0, 0, 0}));
  // The receive side goes first: the DSP goes on for the send side alone
  // until that goes too.
  ASSERT_TRUE(dsps_->waitFor([&] { return dect(releaseOpcode, before).size() >= 2; }));
  settle();
  EXPECT_EQ(dect(releaseOpcode, before).size(), 2u);
  const auto again = dect(setUpOpcode, before);
  ASSERT_EQ(again.size(), 1u) << "connected again for the send side";
  EXPECT_EQ(again[0].words[1], 5u * 128 + 0 + 1 * 2048) << "the idle ADPCM output: highway 5, slot 0, low half";
  EXPECT_EQ(ports_->crossConnects(), 0u);
  EXPECT_EQ(h8mInUse(), h8mBefore_) << "the conversion channel and the call's slots back";
  send(swi_, freeRequest(handsets, 7));
  barrier();
  ASSERT_TRUE(silent(failureSig, 50));
  const auto parts = portCalls(disconnectTwoWayMethod);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].a1, deviceA);
  allocateHandset(8, baseA, 0);
  EXPECT_EQ(portCalls(connectTwoWayMethod).back().a4, portCalls(connectTwoWayMethod).front().a4)
      << "the H2M slot came back and is taken again";
}

TEST_F(BrolDect, DectToDectUsesTheHalvesOfOneSlotAndNoDsp)
{
  allocateHandset(7, baseA, 0);
  allocateHandset(9, baseB, 0);
  const Clock::time_point before = Clock::now();
  request(command({0x6C09, 0x32, handsets, 7, handsets, 9, 0, 0}));
  EXPECT_TRUE(dect(setUpOpcode, before).empty()) << "no DSP conversion";
  EXPECT_EQ(h8mInUse(), h8mBefore_ + 1) << "one slot, no conversion channel";
  const SlotS aHears = slotOf(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 0, highHalf));
  const SlotS bSays = slotOf(ports_->connectedHalf(switchingDevice, logicalHw, pairB0, 1, highHalf));
  const SlotS bHears = slotOf(ports_->connectedHalf(switchingDevice, logicalHw, pairB0, 0, highHalf));
  const SlotS aSays = slotOf(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 1, highHalf));
  EXPECT_EQ(aHears.slot, bSays.slot);
  EXPECT_EQ(aHears.mode, bSays.mode) << "A hears the half B says into";
  EXPECT_EQ(bHears.mode, aSays.mode);
  EXPECT_NE(aHears.mode, bHears.mode);
  EXPECT_NE(aHears.mode, 3u);
}

TEST_F(BrolDect, BChannelRequests)
{
  // The endpoints' notes too.
  ExsimBytes tracing = broltest__signal(brolTest::tracingSig, 8);
  broltest__put32(tracing, 4, 3);
  send(settings_, tracing);
  ASSERT_TRUE(program_.waitForOutput("tracing 3"));
  struct CaseS {
    const char* what;
    ExsimBytes request;
    uint32_t error;  // 0: no failure answer
    size_t joins;    // port pairs joined by it
    uint16_t report;
  } const cases[] = {
      {"channel 1 shares pair 0", handsetAlloc(7, assign, baseA, 1), 0, 1, 0},
      {"channel 0 of pair 0", handsetAlloc(8, assign, baseA, 0), 0, 1, 0},
      {"the same port and channel again", bChannel(8, assign, baseA, 0), 0, 0, 0},
      {"pair 1 with the hardware's slot", handsetAlloc(9, assign, baseA, 2), 0, 1, 0},
      {"info 7", bChannel(8, 7, baseA, 0), 44, 0, 20218},
      {"not a Fladix port", bChannel(8, assignSecond, analogPort, 0), 11, 0, 0},
      {"no such handset", bChannel(99, switchOver), 44, 0, 0},
      {"deassigned at allocation", handsetAlloc(10, deassign, baseA, 0), 44, 0, 0},
      {"deassigned while linked", bChannel(9, deassign), 0, 0, 0},
      {"switched without B channel", bChannel(9, switchOver), 0, 0, 20218},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t joins = portCalls(connectTwoWayMethod).size();
    const size_t reports = exchange_->reports().size();
    send(swi_, c.request);
    barrier();
    if (c.error == 0) {
      EXPECT_TRUE(silent(failureSig, 50));
    } else {
      const ExsimBytes failure = receive(failureSig, 1000);
      EXPECT_EQ(broltest__net32(failure, errorAt), c.error);
    }
    EXPECT_EQ(portCalls(connectTwoWayMethod).size() - joins, c.joins);
    // A report comes on its own way; the expected one is waited for.
    const bool reported = broltest__eventually(
        [&] {
          const auto all = exchange_->reports();
          return std::any_of(all.begin() + long(reports), all.end(),
                             [&](const ExchangeSimC::ReportS& r) { return r.code == c.report; });
        },
        c.report != 0 ? 5000 : 0);
    EXPECT_EQ(reported, c.report != 0);
  }
  const auto joins = portCalls(connectTwoWayMethod);
  ASSERT_EQ(joins.size(), 3u);
  EXPECT_EQ(std::make_pair(joins[0].a3, joins[0].a4), std::make_pair(joins[1].a3, joins[1].a4))
      << "channels 0 and 1 on one H2M slot";
  EXPECT_EQ(std::make_pair(joins[2].a3, joins[2].a4), std::make_pair(uint64_t(1), uint64_t(20)));
  EXPECT_EQ(joins[2].a2, 1u);
  EXPECT_TRUE(monitorSaid(" DECT drv port/channel update not done: portRef=40, channel=0."));
  send(swi_, handsetAlloc(10, assign, baseA, 3));
  barrier();
  EXPECT_TRUE(silent(failureSig, 50)) << "the handset deassigned at allocation left no object";
}

TEST_F(BrolDect, DtmfTowardsTheNetworkPlaysIntoTheHandsetsSlotWhileItsSendingIsCut)
{
  call();
  const std::string says = ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 1, highHalf);
  const SlotS analog = analogReads();
  const Clock::time_point before = Clock::now();
  const ExsimBytes job = digitFiveTowardTheNetwork();
  send(swi_, job);
  ASSERT_EQ(receive(0x2B03, brolTestPatienceMs).size(), 32u) << "the job's done report";
  settle();
  std::vector<DspPeerCommandS> signs;
  for (const DspPeerCommandS& c : dsps_->commands())
    if (c.at >= before && c.opcode() == setUpOpcode && !c.words.empty() && c.words[0] == 6 + 4 * 64) signs.push_back(c);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_EQ(signs[0].words[2], 5u) << "the digit";
  EXPECT_EQ(signs[0].words[1], pcmWord(analog)) << "into the slot the handset said into";
  // The handset's speech left the DSP while the sign played and came back.
  const auto setUps = dect(setUpOpcode, before);
  ASSERT_GE(setUps.size(), 2u);
  EXPECT_NE(setUps.front().words[3], pcmWord(analog)) << "the handset's speech cut";
  EXPECT_EQ(setUps.back().words[3], pcmWord(analog)) << "and given back";
  EXPECT_EQ(ports_->connectedHalf(switchingDevice, logicalHw, pairA0, 1, highHalf), says);
}

TEST_F(BrolDect, ATonePlaysThroughTheConversionWithThePartnersEchoWord)
{
  allocateHandset(7, baseA, 0);
  struct {
    uint32_t partner;
    uint16_t echo;
  } const cases[] = {{8, 0xC700}, {5, 0}, {3, 0xA600}};
  std::vector<double> mutesMs, referencesLateMs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    EXPECT_EQ(aceCall(handsets, 7, "partnerType", c.partner)["ok"], "1");
    // The dial tone by request: the switching process connects it and owns
    // the mute timer.
    const Clock::time_point before = Clock::now();
    TestPeerTimeoutC reference(muteMs);
    request(toneOf(7));
    EXPECT_EQ(aceCall(handsets, 7, "state")["state"], "4");
    ASSERT_TRUE(dsps_->waitFor([&] {
      return dect(updateOpcode, before).size() == 2 && !dect(setUpOpcode, before).empty() &&
             pcmInputsFrom({0, 9, 0}, before) > 0;
    }, brolTestPatienceMs))
        << "the conversion, its control word, the tone bank's slot as its PCM input and the timer's update";
    settle();
    const auto updates = dect(updateOpcode, before);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].words[0], c.echo | 0x9000u) << "soft mute at first";
    EXPECT_EQ(updates[1].words[0], c.echo) << "then the echo word alone";
    // Never before its time from the request; judged late by the median
    // of the cases, each from when its set-up reached the DSP.
    EXPECT_GE(msSince(before, updates[1].at), muteMs);
    mutesMs.push_back(msSince(dect(setUpOpcode, before).front().at, updates[1].at));
    referencesLateMs.push_back(reference.lateMs());
    EXPECT_EQ(dect(setUpOpcode, before).size(), 1u);
    EXPECT_EQ(pcmInputsFrom({0, 9, 0}, before), 1u);
    EXPECT_EQ(aceCall(handsets, 7, "disconnectTone")["ok"], "1");
    // The disconnect's own commands may still be on their way: the next
    // case counts from a DSP at rest.
    settle();
  }
  // Late by the median; never before is checked above, from each request.
  EXPECT_EQ("", testtime__once(testtime__median(mutesMs), muteMs, testtime__median(referencesLateMs), muteMs));
}

TEST_F(BrolDect, AnotherToneSlotOnlyMovesTheConversionsPcmInput)
{
  allocateHandset(7, baseA, 0);
  ASSERT_EQ(aceCall(handsets, 7, "connectTone")["state"], "4");
  ASSERT_TRUE(dsps_->waitFor([&] { return !dect(setUpOpcode).empty(); }));
  settle();
  const Clock::time_point before = Clock::now();
  auto change = aceCall(handsets, 7, "changeTone", 1);
  EXPECT_EQ(change["ok"], "1");
  EXPECT_EQ(change["state"], "4");
  ASSERT_TRUE(dsps_->waitFor([&] { return pcmInputsFrom({0, 10, 0}, before) == 1; }));
  settle();
  EXPECT_TRUE(dect(setUpOpcode, before).empty()) << "the conversion itself stays";
  EXPECT_TRUE(dect(releaseOpcode, before).empty());
}

TEST_F(BrolDect, TheToneStateGivesWayToAConnectionButNotToADisconnect)
{
  allocateHandset(7, baseA, 0);
  request(toneOf(7));
  ASSERT_EQ(aceCall(handsets, 7, "state")["state"], "4");
  struct {
    const char* call;
    const char* ok;
    const char* error;  // 70: none
    uint32_t side;      // the 20327 report's third value
  } const refusals[] = {
      {"disconnectTxTs", "0", "70", 2},
      {"disconnectRxTs", "0", "70", 3},
      {"connectTxTs", "0", "44", 0},  // no write access outside a connection
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.call);
    const size_t reports = exchange_->reports().size();
    auto got = aceCall(handsets, 7, c.call);
    EXPECT_EQ(got["ok"], c.ok);
    EXPECT_EQ(got["error"], c.error);
    EXPECT_EQ(got["state"], "4") << "the tone stays";
    const bool wrongState = std::string(c.error) == "70";  // no switching error set
    EXPECT_EQ(broltest__eventually([&] { return !reportsSince(reports, 20327).empty(); }, wrongState ? 5000 : 200),
              wrongState);
    if (!wrongState) {
      EXPECT_EQ(got["termType"], "6");
      continue;
    }
    const auto report = reportsSince(reports, 20327).front();
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.p1, 4u);
    EXPECT_EQ(report.p3, c.side);
  }
  // The handset sending in a one-way connection leaves the tone state.
  request(command({0x6C06, 0x33, handsets, 7, analogPort, 0, 0, 0}));
  EXPECT_EQ(aceCall(handsets, 7, "state")["state"], "3");
}

TEST_F(BrolDect, NoToneWhileAConnectionOwnsTheReceiveSide)
{
  call();
  for (const char* name : {"connectTone", "changeTone", "disconnectTone"}) {
    SCOPED_TRACE(name);
    auto got = aceCall(handsets, 7, name);
    EXPECT_EQ(got["ok"], "0");
    EXPECT_EQ(got["error"], "41");
    EXPECT_EQ(got["termType"], "6");
    EXPECT_EQ(got["state"], "1");
  }
}

TEST_F(BrolDect, ASecondDtmfSignIsRefusedAndTheFirstStillGivesTheHandsetBack)
{
  call();
  settle();
  const SlotS analog = analogReads();
  const uint32_t h8mInCall = h8mInUse();
  struct {
    const char* call;
    uint32_t tone;
    const char* ok;
    const char* error;  // 70: none
  } const steps[] = {
      {"startDtmfSignToTx", 5, "1", "70"}, {"startDtmfSignToTx", 6, "0", "44"}, {"startDtmfSignToRx", 6, "0", "44"},
      {"stopDtmfSignToTx", 0, "1", "70"},  {"startDtmfSignToRx", 7, "1", "70"}, {"startDtmfSignToRx", 8, "0", "44"},
      {"startDtmfSignToTx", 8, "0", "44"}, {"stopDtmfSignToRx", 0, "1", "70"},
  };
  const Clock::time_point before = Clock::now();
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.call) + " " + std::to_string(step.tone));
    auto got = aceCall(handsets, 7, step.call, step.tone);
    EXPECT_EQ(got["ok"], step.ok);
    EXPECT_EQ(got["error"], step.error);
    if (std::string(step.call) != "stopDtmfSignToTx") continue;
    // What the handset says goes to the analog line again, not the slot a
    // refused second sign would have saved.
    ASSERT_TRUE(dsps_->waitFor([&] {
      const auto setUps = dect(setUpOpcode, before);
      return !setUps.empty() && setUps.back().words[3] == pcmWord(analog);
    }));
  }
  // The tones of the signs set up, once the DSP's queue has drained.
  auto signs = [&] {
    std::vector<uint16_t> tones;
    for (const DspPeerCommandS& c : dsps_->commands())
      if (c.at >= before && c.opcode() == setUpOpcode && c.words.size() > 2 && (c.words[0] & 63) == 6)
        tones.push_back(c.words[2]);
    return tones;
  };
  EXPECT_TRUE(dsps_->waitFor([&] { return signs().size() >= 2; }));
  settle();
  EXPECT_EQ(signs(), (std::vector<uint16_t>{5, 7})) << "only the two signs that started";
  EXPECT_EQ(h8mInUse(), h8mInCall) << "the sign's slot toward the handset is back";
  auto after = aceCall(handsets, 7, "state");
  EXPECT_EQ(after["rxTaken"], "0");
  EXPECT_EQ(after["txTaken"], "0");
}

TEST_F(BrolDect, ASignTowardTheHandsetWithoutASlotGivesBackWhatItTook)
{
  call();
  settle();
  const uint16_t inCall = heard();
  ASSERT_NE(inCall, 0u);
  const uint32_t inUse = h8mInUse();
  h8mInUse(1000);  // every free H8M slot held
  const Clock::time_point before = Clock::now();
  auto refused = aceCall(handsets, 7, "startDtmfSignToRx", 3);
  EXPECT_EQ(refused["ok"], "0");
  EXPECT_EQ(refused["rxTaken"], "0");
  EXPECT_EQ(refused["termType"], "6");
  auto heardAgain = [&] {
    size_t n = 0;
    for (const DspPeerCommandS& c : dsps_->commands())
      n += c.at >= before && c.opcode() == setUpOpcode && c.words.size() == 3 && c.words[2] == inCall;
    return n;
  };
  EXPECT_TRUE(dsps_->waitFor([&] { return heardAgain() > 0; }));
  settle();
  EXPECT_EQ(heard(), inCall) << "the handset hears the call again";
  EXPECT_EQ(heardAgain(), 1u) << "taken away for the sign, then given back";
  std::vector<DspPeerCommandS> releases;
  for (const DspPeerCommandS& c : dsps_->commands())
    if (c.at >= before && c.opcode() == releaseOpcode && !c.words.empty() && (c.words[0] & 63) == 6)
      releases.push_back(c);
  EXPECT_TRUE(releases.empty()) << "the generator was never connected";
  EXPECT_EQ(h8mInUse(0), inUse);
  // Nothing is left held: the next sign starts and stops as usual.
  EXPECT_EQ(aceCall(handsets, 7, "startDtmfSignToRx", 3)["ok"], "1");
  EXPECT_EQ(aceCall(handsets, 7, "stopDtmfSignToRx")["ok"], "1");
  EXPECT_EQ(h8mInUse(), inUse);
}

// The baseplate's tone generators all in the tone bank.
class BrolDectNoToneGenerator : public BrolDect {
 protected:
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolDect::baseplate();
    dsp.counts[62] = 19;
    return dsp;
  }
};

TEST_F(BrolDectNoToneGenerator, ASignWithoutAGeneratorGivesTheHandsetBackWhatItTook)
{
  call();
  settle();
  const SlotS analog = analogReads();
  const uint32_t inUse = h8mInUse();
  const uint16_t inCall = heard();
  ASSERT_EQ(said(), pcmWord(analog));
  struct {
    const char* call;
    size_t word;  // of the DECT connect: 3 PCM output (sending), 1 ADPCM output (hearing)
  } const rows[] = {{"startDtmfSignToTx", 3}, {"startDtmfSignToRx", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.call);
    const DspPeerCommandS inCallConnect = dect(setUpOpcode).back();
    const Clock::time_point before = Clock::now();
    auto got = aceCall(handsets, 7, row.call, 5);
    EXPECT_EQ(got["ok"], "0");
    EXPECT_EQ(got["error"], "22") << "no tone generator";
    EXPECT_EQ(got["termType"], "6");
    EXPECT_EQ(got["rxTaken"], "0");
    EXPECT_EQ(got["txTaken"], "0");
    settle();
    const auto connects = dect(setUpOpcode, before);
    ASSERT_EQ(connects.size(), 2u) << "connected without the side, then with it again";
    EXPECT_NE(connects.front().words[row.word], inCallConnect.words[row.word]) << "taken away first";
    EXPECT_EQ(connects.back().words, inCallConnect.words) << "then given back as it was";
    EXPECT_EQ(said(), pcmWord(analog));
    EXPECT_EQ(heard(), inCall);
    EXPECT_EQ(h8mInUse(), inUse);
  }
  // A DTMF job toward the network tries its digit again and again; each
  // try cuts the handset's sending and gives it back.
  const ExsimBytes job = digitFiveTowardTheNetwork();
  const Clock::time_point before = Clock::now();
  send(swi_, job);
  ASSERT_TRUE(dsps_->waitFor([&] { return dect(setUpOpcode, before).size() >= 4; }, brolTestPatienceMs))
      << "two tries";
  request(command({deleteSig, 0x31, 0, 0, 0, 0, 0, 0}));
  settle();
  const auto tries = dect(setUpOpcode, before);
  // The call's teardown connects once more, for the send side alone.
  for (size_t i = 0; i + 2 < tries.size(); i += 2) {
    SCOPED_TRACE(i);
    EXPECT_NE(tries[i].words[3], pcmWord(analog)) << "cut";
    EXPECT_EQ(tries[i + 1].words[3], pcmWord(analog)) << "given back";
  }
  EXPECT_TRUE(receive(0x2B03, 500).empty()) << "no digit was sent";
}

TEST_F(BrolDect, AToneWithoutADectChannelLeftIsRefusedAndHoldsNothing)
{
  const RefusalS refused = tonesUntilRefused(8);
  ASSERT_FALSE(refused.failure.empty()) << "every tone connected";
  EXPECT_EQ(refused.handset, 100u + dectChannels());
  EXPECT_EQ(broltest__net32(refused.failure, errorAt), 44u);
  EXPECT_TRUE(broltest__eventually([&] { return !reportsSince(refused.reports, 20170).empty(); }, brolTestPatienceMs))
      << "no DECT resource";
  expectNothingHeld(refused);
}

// More DECT channels than the DSP has virtual slots for their conversions.
class BrolDectManyChannels : public BrolDect {
 protected:
  uint8_t dectChannels() const override { return 40; }
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolDect::baseplate();
    dsp.counts[42] = 40;
    return dsp;
  }
};

TEST_F(BrolDectManyChannels, AConnectRefusedForWantOfAVirtualSlotHoldsNothing)
{
  const RefusalS refused = tonesUntilRefused(40);
  ASSERT_FALSE(refused.failure.empty()) << "every tone connected";
  EXPECT_EQ(refused.handset, 100u + 30) << "a DSP's 32 virtual slots, two of them reserved";
  EXPECT_EQ(broltest__net32(refused.failure, errorAt), 44u);
  EXPECT_TRUE(broltest__eventually([&] { return !reportsSince(refused.reports, 20326).empty(); }, brolTestPatienceMs))
      << "no virtual slot for the conversion";
  EXPECT_TRUE(reportsSince(refused.reports, 20170).empty()) << "the DECT channel was there";
  expectNothingHeld(refused);
}

}  // namespace
