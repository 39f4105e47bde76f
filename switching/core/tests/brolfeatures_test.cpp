// Feature connections of a running call through the switching process with
// fake endpoints and brol's DSP manager among the board's DSP side: a
// conference grown to six parties and shrunk back to a two way, analog
// trunks told who takes part, a conversion that cannot take its third
// party, intrusion audible and silent, call waiting and announcements;
// the commands the conference's mixer gives the DSP.
// Every step ends with the 0x6C52 round trip; slot counts come from the
// H8M administrator.

#include "support/brolCalls.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace brolfeatures_test {

using namespace brolCalls;

const uint32_t h8mReserved = 21;
const uint32_t createTwoWaySig = 0x6C09, startToneSig = 0x6C0B, createAnnouncementSig = 0x6C0C,
               addSig = 0x6C0D, removeSig = 0x6C0E, deleteSig = 0x6C0F, startCallWaitingSig = 0x6C10,
               stopCallWaitingSig = 0x6C11, startIntrusionSig = 0x6C12, stopIntrusionSig = 0x6C13;
// Analog lines besides port 30 (whose fakes may be made trunks) and a port
// whose fakes may be made DECT or IP phones.
const uint16_t trunkPort1 = 31, trunkPort2 = 32, otherPort = 33;

class BrolFeatures : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    config.ports[trunkPort1] = {1, 0};
    config.ports[trunkPort2] = {1, 0};
    config.ports[otherPort] = {3, 0};
    return config;
  }

  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    for (uint32_t channel = 1; channel <= 7; ++channel) send(swi_, allocRequest(isdnPort, channel, 3));
    barrier();
  }

  // Sends it and waits for the round trip; false when it was answered.
  bool step(const ExsimBytes& request)
  {
    send(swi_, request);
    barrier();
    return silent(failureSig, 50);
  }
  // A request on connection id with one port of the ISDN port.
  ExsimBytes onIsdn(uint32_t sigNo, uint32_t id, uint32_t channel) const
  {
    return command({sigNo, id, isdnPort, channel, 0, 0, 0, 0});
  }
  ExsimBytes intrusion(uint32_t id, uint16_t intruderPort, uint32_t intruder, uint16_t targetPort, uint32_t target,
                       bool silentOne) const
  {
    ExsimBytes bytes = command({startIntrusionSig, id, intruderPort, intruder, targetPort, target, 0, 0});
    bytes[42] = silentOne ? 1 : 0;
    return bytes;
  }
  // The connection's state in the short dump.
  std::string stateOf()
  {
    const std::vector<std::string> lines = dumpConnection();
    if (lines.size() != 1 || lines[0].size() < 25) return lines.empty() ? "" : lines[0];
    std::string state = lines[0].substr(11, 14);
    state.erase(state.find_last_not_of(' ') + 1);
    return state;
  }
  size_t reportsOf(uint16_t code, uint32_t p1) const
  {
    size_t n = 0;
    for (const ExchangeSimC::ReportS& r : reports()) n += r.code == code && r.p1 == p1 ? 1 : 0;
    return n;
  }
};

// The lines of the fake endpoints' call since from that name the call.
std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& call)
{
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.find(" " + call) != std::string::npos) out.push_back(line);
  return out;
}

// The DSP words of the end an endpoint's side was connected to, as its
// fake logged it: the slot it listens on, then the one it says into.
std::pair<uint16_t, uint16_t> endWords(const std::string& line)
{
  unsigned rh = 0, rs = 0, rn = 0, wh = 0, ws = 0, wn = 0;
  const size_t at = line.find(" rd=");
  if (at == std::string::npos ||
      sscanf(line.c_str() + at, " rd=%u/%u/%u wr=%u/%u/%u", &rh, &rs, &rn, &wh, &ws, &wn) != 6)
    return {0, 0};
  return {static_cast<uint16_t>(0x2000 | (rh * 128 + rs)), static_cast<uint16_t>(0x2000 | (wh * 128 + ws))};
}

const uint16_t setUpOpcode = 0x3F, releaseOpcode = 0x3A, partyFunction = 4, tonePathFunction = 0;
const uint16_t silenceWord = 0x2003;

TEST_F(BrolFeatures, AConferenceTakesSixPartiesAndFallsBackToATwoWay)
{
  const uint32_t id = 0x77;
  ASSERT_TRUE(step(command({createTwoWaySig, id, isdnPort, 1, isdnPort, 2, 0, 0})));
  ASSERT_EQ(h8mInUse(), h8mReserved + 2);
  for (uint32_t channel = 3; channel <= 6; ++channel) {
    ASSERT_TRUE(step(onIsdn(addSig, id, channel))) << "party " << channel << " joins";
    EXPECT_EQ(stateOf(), "Conference");
    EXPECT_EQ(h8mInUse(), h8mReserved + 2 * channel) << "each party's path to the mixer";
  }
  const size_t refusedBefore = reportsOf(20218, 6);
  send(swi_, onIsdn(addSig, id, 7));
  const ExsimBytes answer = receive(failureSig);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, errorAt), 46u) << "no room for a seventh";
  EXPECT_EQ(broltest__net32(answer, connIdAt), id);
  EXPECT_TRUE(broltest__eventually([&] { return reportsOf(20218, 6) == refusedBefore + 1; }));
  EXPECT_EQ(h8mInUse(), h8mReserved + 12);

  // Down to four, then to three, then a two way between the other two.
  for (uint32_t channel : {6u, 5u, 4u}) {
    ASSERT_TRUE(step(onIsdn(removeSig, id, channel))) << "party " << channel << " leaves";
    EXPECT_EQ(stateOf(), "Conference");
  }
  EXPECT_EQ(h8mInUse(), h8mReserved + 6);
  const size_t from = aceLineCount();
  ASSERT_TRUE(step(onIsdn(removeSig, id, 1)));
  EXPECT_EQ(stateOf(), "TwoWay");
  EXPECT_EQ(h8mInUse(), h8mReserved + 2);
  const std::vector<std::string> connects = linesOf(aceLinesFrom(from), "connectTwoWay");
  ASSERT_EQ(connects.size(), 2u);
  EXPECT_TRUE(std::none_of(connects.begin(), connects.end(), [](const std::string& l) { return l.rfind("ace 1 ", 0) == 0; }))
      << "the leaving party is not in the two way";

  ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(h8mInUse(), h8mReserved);
  EXPECT_EQ(dumpConnection(), (std::vector<std::string>{"no active connections"}));
}

TEST_F(BrolFeatures, AnalogTrunksInAConferenceAreToldWhoElseTakesPart)
{
  fakeAce("port 31 kind=1");
  fakeAce("port 32 kind=1");
  for (uint16_t port : {uint16_t(analogPort), trunkPort1, trunkPort2}) send(swi_, allocRequest(port, 0, 1));
  barrier();
  const uint32_t id = 0x78;
  ASSERT_TRUE(step(command({createTwoWaySig, id, trunkPort1, 0, isdnPort, 1, 0, 0})));
  // Each step: who joins, and what the trunks are told (ace id, flags).
  struct {
    uint16_t port;
    std::vector<std::string> told;
  } const steps[] = {
      {trunkPort2, {"conferenceWithAnalogSubOrTwoTrunks 0 1", "conferenceWithAnalogSubOrTwoTrunks 0 1"}},
      {analogPort, {"conferenceWithAnalogSubOrTwoTrunks 1 1", "conferenceWithAnalogSubOrTwoTrunks 1 1"}},
  };
  for (const auto& s : steps) {
    const size_t from = aceLineCount();
    ASSERT_TRUE(step(command({addSig, id, s.port, 0, 0, 0, 0, 0}))) << s.port;
    std::vector<std::string> told;
    std::vector<std::string> who;
    for (const std::string& line : linesOf(aceLinesFrom(from), "conferenceWithAnalogSubOrTwoTrunks")) {
      told.push_back(line.substr(line.find("conference")));
      who.push_back(line.substr(0, line.find(" conference")));
    }
    EXPECT_EQ(told, s.told) << s.port;
    EXPECT_EQ(std::set<std::string>(who.begin(), who.end()).size(), 2u) << "each trunk once, nobody else";
  }
  ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

TEST_F(BrolFeatures, AThirdPartyThatCannotJoinLeavesOnlyTheTwoWay)
{
  fakeAce("port 31 fail=setWriteAccess");
  send(swi_, allocRequest(trunkPort1, 0, 1));
  const uint32_t id = 0x79;
  ASSERT_TRUE(step(command({createTwoWaySig, id, isdnPort, 1, isdnPort, 2, 0, 0})));
  const size_t warned = reportsOf(20228, 0x100);
  const size_t from = aceLineCount();
  send(swi_, command({addSig, id, trunkPort1, 0, 0, 0, 0, 0}));
  const ExsimBytes answer = receive(failureSig);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, errorAt), 44u);
  EXPECT_EQ(broltest__net32(answer, connIdAt), id);
  EXPECT_TRUE(broltest__eventually([&] { return reportsOf(20228, 0x100) == warned + 1; }));
  EXPECT_EQ(stateOf(), "Conference") << "the state moved on before the party was refused";
  EXPECT_EQ(h8mInUse(), h8mReserved + 2) << "the two way's slots alone: the mixer let both go";
  // The mixer let both parties go before the two way was built again:
  // nothing touches them after the two way's connect.
  const std::vector<std::string> lines = aceLinesFrom(from);
  for (const std::string who : {"ace 1 ", "ace 2 "}) {
    std::string last;
    for (const std::string& line : lines)
      if (line.rfind(who, 0) == 0) last = line;
    EXPECT_NE(last.find("connectTwoWay"), std::string::npos) << who << "ends with: " << last;
  }
  ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

TEST_F(BrolFeatures, AnIntruderJoinsAudiblyOrListensToTheRunningTwoWay)
{
  struct {
    const char* what;
    bool silent;
    // Slots after the intrusion over the two way's.
    uint32_t extraSlots;
    const char* partState;
  } const cases[] = {
      {"audible", false, 4, "Intrusion"},
      {"silent", true, 2, "Intrusion"},
  };
  uint32_t id = 0x80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    ASSERT_TRUE(step(command({createTwoWaySig, id, isdnPort, 1, isdnPort, 2, 0, 0})));
    const size_t from = aceLineCount();
    ASSERT_TRUE(step(intrusion(id, isdnPort, 3, isdnPort, 1, c.silent)));
    EXPECT_EQ(stateOf(), c.partState);
    EXPECT_EQ(h8mInUse(), h8mReserved + 2 + c.extraSlots);
    const std::vector<std::string> lines = aceLinesFrom(from);
    const size_t dropped = linesOf(lines, "disconnectTwoWay").size();
    if (c.silent) {
      EXPECT_EQ(dropped, 0u) << "the two way runs on";
      ASSERT_TRUE(step(command({stopIntrusionSig, id, 0, 0, 0, 0, 0, 0})));
      EXPECT_EQ(stateOf(), "TwoWay");
      EXPECT_EQ(h8mInUse(), h8mReserved + 2) << "the two way's slots stay";
    } else {
      EXPECT_EQ(dropped, 2u) << "the two way is taken down";
    }
    ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(h8mInUse(), h8mReserved);
  }
}

TEST_F(BrolFeatures, NoSilentIntrusionIntoDectOrIpPhones)
{
  struct {
    const char* what;
    const char* kind;
  } const cases[] = {
      {"DECT", "port 33 kind=5"},
      {"IP phones", "port 33 kind=7"},
  };
  uint32_t id = 0x90;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakeAce(c.kind);
    const uint32_t first = 2 * (id - 0x90), second = first + 1;
    send(swi_, allocRequest(otherPort, first, 3));
    send(swi_, allocRequest(otherPort, second, 3));
    ++id;
    ASSERT_TRUE(step(command({createTwoWaySig, id, otherPort, first, otherPort, second, 0, 0})));
    const uint32_t inUse = h8mInUse();
    const size_t from = aceLineCount();
    send(swi_, intrusion(id, isdnPort, 3, otherPort, first, true));
    const ExsimBytes answer = receive(failureSig);
    ASSERT_EQ(answer.size(), 88u);
    EXPECT_EQ(broltest__net32(answer, errorAt), 36u);
    EXPECT_EQ(h8mInUse(), inUse);
    EXPECT_TRUE(linesOf(aceLinesFrom(from), "disconnect").empty()) << "the two way is untouched";
    ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  }
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

TEST_F(BrolFeatures, CallWaitingAndItsEndRebuildTheTwoWayPeerFirst)
{
  const uint32_t id = 0xA0;
  const size_t created = aceLineCount();
  ASSERT_TRUE(step(command({createTwoWaySig, id, isdnPort, 1, isdnPort, 2, 0, 0})));
  const std::vector<std::string> first = linesOf(aceLinesFrom(created), "connectTwoWay");
  ASSERT_EQ(first.size(), 2u);
  // A two way's path reaches its second endpoint first: here A, since the
  // request's B is the first.
  EXPECT_EQ(first[0].rfind("ace 1 ", 0), 0u) << first[0];
  ASSERT_TRUE(step(onIsdn(startCallWaitingSig, id, 2))) << "2 hears that a call waits";
  EXPECT_EQ(stateOf(), "CallWaiting");
  EXPECT_EQ(h8mInUse(), h8mReserved + 4);
  const size_t from = aceLineCount();
  ASSERT_TRUE(step(command({stopCallWaitingSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(stateOf(), "TwoWay");
  EXPECT_EQ(h8mInUse(), h8mReserved + 2);
  const std::vector<std::string> connects = linesOf(aceLinesFrom(from), "connectTwoWay");
  ASSERT_EQ(connects.size(), 2u);
  EXPECT_EQ(connects[0].rfind("ace 2 ", 0), 0u) << "the peer (A) first, the called party (B) second: " << connects[0];

  // Call waiting for a party the connection does not have changes nothing.
  send(swi_, onIsdn(startCallWaitingSig, id, 5));
  const ExsimBytes answer = receive(failureSig);
  ASSERT_EQ(answer.size(), 88u);
  EXPECT_EQ(broltest__net32(answer, errorAt), 44u);
  EXPECT_EQ(stateOf(), "TwoWay");
  EXPECT_EQ(h8mInUse(), h8mReserved + 2);
  ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

TEST_F(BrolFeatures, AnAnnouncementReachesItsListenersUntilTheAnnouncerLeaves)
{
  const uint32_t id = 0xB0;
  ASSERT_TRUE(step(command({createAnnouncementSig, id, isdnPort, 1, isdnPort, 2, 0, 0})));
  EXPECT_EQ(stateOf(), "Announcement");
  for (uint32_t channel : {3u, 4u}) ASSERT_TRUE(step(onIsdn(addSig, id, channel))) << channel;
  EXPECT_EQ(stateOf(), "Announcement");
  const uint32_t listening = h8mInUse();
  EXPECT_GT(listening, h8mReserved);
  ASSERT_TRUE(step(onIsdn(removeSig, id, 4))) << "a listener leaves";
  EXPECT_LT(h8mInUse(), listening);
  ASSERT_TRUE(step(onIsdn(removeSig, id, 1))) << "the announcer leaves";
  EXPECT_EQ(h8mInUse(), h8mReserved) << "the announcement stopped";
  EXPECT_EQ(stateOf(), "Announcement");
  ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(dumpConnection(), (std::vector<std::string>{"no active connections"}));
}

TEST_F(BrolFeatures, TheConferenceGivesTheDspEachPartysSlots)
{
  const uint32_t id = 0xC0;
  ASSERT_TRUE(step(command({createTwoWaySig, id, isdnPort, 1, isdnPort, 2, 0, 0})));
  size_t mark = dsps_->commandsOf(0).size();
  size_t from = aceLineCount();
  ASSERT_TRUE(step(onIsdn(addSig, id, 3)));
  ASSERT_TRUE(broltest__eventually([&] {
    size_t parties = 0;
    const auto all = dsps_->commandsOf(0);
    for (size_t i = mark; i < all.size(); ++i)
      parties += all[i].opcode() == setUpOpcode && all[i].words.size() == 4 && all[i].words[0] == partyFunction;
    return parties == 4;
  }));
  std::map<std::string, std::pair<uint16_t, uint16_t>> ends;
  for (const std::string& line : linesOf(aceLinesFrom(from), "connectRxTs"))
    ends[line.substr(0, line.find(" connectRxTs"))] = endWords(line);
  ASSERT_EQ(ends.size(), 3u) << "each party's mixer path";

  // The connect of the second party: the tone path on silence, the tone
  // party and both parties; then the third party added on its own.
  std::vector<DspPeerCommandS> sent = dsps_->commandsOf(0);
  sent.erase(sent.begin(), sent.begin() + static_cast<long>(mark));
  std::vector<std::vector<uint16_t>> parties;
  std::vector<std::vector<uint16_t>> tonePath;
  std::set<uint16_t> channels;
  for (const DspPeerCommandS& c : sent) {
    if (c.opcode() != setUpOpcode || c.words.empty()) continue;
    if (c.words[0] == partyFunction) {
      parties.push_back(c.words);
      channels.insert(c.channel());
    }
    if (c.words[0] == tonePathFunction) tonePath.push_back(c.words);
  }
  EXPECT_EQ(channels.size(), 1u) << "one conference";
  ASSERT_EQ(parties.size(), 4u);
  ASSERT_FALSE(tonePath.empty());
  EXPECT_EQ(tonePath.front()[2], silenceWord);
  const uint16_t virtualWord = tonePath.front()[1];
  EXPECT_EQ(parties[0], (std::vector<uint16_t>{partyFunction, 0, 0x0280, virtualWord})) << "the tone party";
  const std::set<std::pair<uint16_t, uint16_t>> firstTwo = {{parties[1][2], parties[1][3]},
                                                            {parties[2][2], parties[2][3]}};
  EXPECT_EQ(firstTwo, (std::set<std::pair<uint16_t, uint16_t>>{ends["ace 1"], ends["ace 2"]}));
  EXPECT_EQ(parties[1][1], 1u);
  EXPECT_EQ(parties[2][1], 2u);
  EXPECT_EQ(parties[3], (std::vector<uint16_t>{partyFunction, 3, ends["ace 3"].first, ends["ace 3"].second}));
  EXPECT_EQ(tonePath.size(), 1u) << "the exchange's warning-tone setting keeps the tone off";

  // A later tone request changes nothing.
  mark = dsps_->commandsOf(0).size();
  ASSERT_TRUE(step(command({startToneSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_FALSE(broltest__eventually([&] { return dsps_->commandsOf(0).size() > mark; }, 300));

  // The third party leaves: a conference of three becomes a two way of the
  // other two.
  mark = dsps_->commandsOf(0).size();
  ASSERT_TRUE(step(onIsdn(removeSig, id, 3)));
  EXPECT_EQ(stateOf(), "TwoWay");
  // The tone path's release comes after the parties'; under load it may
  // still be on its way when the last party's is seen.
  ASSERT_TRUE(broltest__eventually([&] {
    size_t released = 0;
    bool tonePathReleased = false;
    const auto all = dsps_->commandsOf(0);
    for (size_t i = mark; i < all.size(); ++i) {
      const bool release = all[i].opcode() == releaseOpcode && !all[i].words.empty();
      released += release && all[i].words[0] == partyFunction;
      tonePathReleased |= release && all[i].words[0] == tonePathFunction;
    }
    return released == 4 && tonePathReleased;
  }));
  sent = dsps_->commandsOf(0);
  sent.erase(sent.begin(), sent.begin() + static_cast<long>(mark));
  std::vector<uint16_t> releasedParties;
  for (const DspPeerCommandS& c : sent) {
    if (c.opcode() == releaseOpcode && c.words.size() >= 2 && c.words[0] == partyFunction)
      releasedParties.push_back(c.words[1]);
    EXPECT_FALSE(c.opcode() == setUpOpcode && !c.words.empty() && c.words[0] == partyFunction)
        << "no party set up again";
  }
  // The conference goes whole: the first party's path leaves it (its
  // release), then the disconnect releases the others and the tone path.
  EXPECT_EQ(releasedParties, (std::vector<uint16_t>{1, 0, 2, 3}));
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().opcode(), releaseOpcode);
  EXPECT_EQ(sent.back().words, (std::vector<uint16_t>{tonePathFunction}));
  ASSERT_TRUE(step(command({deleteSig, id, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

}  // namespace
