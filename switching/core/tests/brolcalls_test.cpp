// Calls switched on this node through the switching process with fake
// endpoints: the main road from a two-way connection through hold,
// retrieve and a one-way connection to its deletion, the failures of a
// connection that cannot be built, and the same script with and without
// tracing. Every step ends with the 0x6C52 round trip; slot counts come
// from the H8M administrator.

#include "support/brolCalls.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace brolcalls_test {

using namespace brolCalls;

const uint32_t h8mReserved = 21;
// A is the analog port's channel 0, B the ISDN port's channel 1.
const uint32_t channelA = 0, channelB = 1;

class BrolCalls : public BrolCallsTest {
 protected:
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    send(swi_, allocRequest(analogPort, channelA, 1));
    send(swi_, allocRequest(isdnPort, channelB, 3));
    ASSERT_TRUE(program_.waitForOutput("ace 2 link count=1")) << program_.out();
  }

  CommandS call(uint32_t sigNo, uint32_t id) const
  {
    return {sigNo, id, analogPort, channelA, isdnPort, channelB, 0, 0};
  }

  std::vector<std::string> script(uint32_t id);

  // Sends it and waits for the round trip; false when it was answered.
  bool step(const ExsimBytes& request)
  {
    send(swi_, request);
    barrier();
    return silent(failureSig, 50);
  }
};

// The fakes' calls of one step, "<ace> <call> <details>" with the ace as
// "A" or "B" (ids 1 and 2), other calls left out.
std::vector<std::string> calls(const std::vector<std::string>& lines, const std::vector<std::string>& names)
{
  std::vector<std::string> out;
  const std::regex line("^ace (\\d+) (\\S+) ?(.*)$");
  for (const std::string& text : lines) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    if (std::find(names.begin(), names.end(), m[2].str()) == names.end()) continue;
    const std::string who = m[1] == "1" ? "A" : m[1] == "2" ? "B" : m[1].str();
    out.push_back(who + " " + m[2].str() + (m[3].length() > 0 ? " " + m[3].str() : ""));
  }
  return out;
}

// The channel end one of them got with its connect call: "end=.. rd=..
// wr=..".
std::string endOf(const std::vector<std::string>& lines, const std::string& who)
{
  for (const std::string& line : lines)
    if (line.rfind(who + " ", 0) == 0) return line.substr(line.find("end="));
  return "";
}

// Its read and write slots.
std::pair<std::string, std::string> slotsOf(const std::string& end)
{
  std::smatch m;
  if (!std::regex_search(end, m, std::regex("rd=(\\S+) wr=(\\S+)"))) return {};
  return {m[1], m[2]};
}

TEST_F(BrolCalls, MainRoad)
{
  ASSERT_EQ(h8mInUse(), h8mReserved);
  const size_t reportsBefore = reports().size();
  const std::vector<std::string> tones = {"startTone", "stopTone", "setConnectionType"};

  size_t from = aceLineCount();
  ASSERT_TRUE(step(command(call(0x6C09, 0x77)))) << "a built connection has no answer";
  EXPECT_EQ(h8mInUse(), h8mReserved + 2);
  std::vector<std::string> got = calls(aceLinesFrom(from), {"connectTwoWay"});
  ASSERT_EQ(got.size(), 2u);
  const auto endA = slotsOf(endOf(got, "A"));
  const auto endB = slotsOf(endOf(got, "B"));
  EXPECT_NE(endA.first, endA.second);
  EXPECT_EQ(endA.first, endB.second) << "A hears what B sends";
  EXPECT_EQ(endA.second, endB.first) << "B hears what A sends";
  EXPECT_EQ(calls(aceLinesFrom(from), tones),
            (std::vector<std::string>{"B setConnectionType type=1", "A setConnectionType type=1"}));
  const std::vector<std::string> detail = dumpConnection(0x100);
  ASSERT_EQ(detail.size(), 1u);
  EXPECT_LT(detail[0].find("pRef,chan:010,001"), detail[0].find("pRef,chan:030,000")) << "B first: " << detail[0];

  from = aceLineCount();
  ASSERT_TRUE(step(command({0x6C14, 0x77, analogPort, channelA, 0, 0, 0, 0}))) << "hold by A";
  EXPECT_EQ(h8mInUse(), h8mReserved);
  EXPECT_EQ(calls(aceLinesFrom(from), tones),
            (std::vector<std::string>{"A setConnectionType type=8", "B startTone tone=14",
                                      "B setConnectionType type=7"}));
  EXPECT_EQ(dumpConnection(),
            (std::vector<std::string>{"00000100 : TwoWayHold     nodes:  1 endPoints:   2 wayPoints:   0"}));

  from = aceLineCount();
  ASSERT_TRUE(step(command({0x6C16, 0x77, 0, 0, 0, 0, 0, 0}))) << "retrieve";
  EXPECT_EQ(h8mInUse(), h8mReserved + 2);
  got = calls(aceLinesFrom(from), {"connectTwoWay"});
  ASSERT_EQ(got.size(), 2u);
  const auto again = slotsOf(endOf(got, "A"));
  EXPECT_EQ(std::minmax(again.first, again.second), std::minmax(endA.first, endA.second)) << "the same two slots";
  EXPECT_EQ(calls(aceLinesFrom(from), tones),
            (std::vector<std::string>{"B stopTone", "A stopTone", "B setConnectionType type=1",
                                      "A setConnectionType type=1"}));

  from = aceLineCount();
  ASSERT_TRUE(step(command(call(0x6C08, 0x77)))) << "one way from A";
  EXPECT_EQ(calls(aceLinesFrom(from), {"disconnectTwoWay", "connectTxTs", "connectRxTs", "setConnectionType"}),
            (std::vector<std::string>{"B disconnectTwoWay", "A disconnectTwoWay", "A connectTxTs " + endOf(got, "A"),
                                      "B connectRxTs " + endOf(got, "B"), "A setConnectionType type=0",
                                      "B setConnectionType type=0"}));
  EXPECT_EQ(dumpConnection(),
            (std::vector<std::string>{"00000100 : OneWay         nodes:  1 endPoints:   2 wayPoints:   0"}));

  from = aceLineCount();
  ASSERT_TRUE(step(command({0x6C0F, 0x77, 0, 0, 0, 0, 0, 0}))) << "delete";
  EXPECT_EQ(calls(aceLinesFrom(from), {"disconnectTxTs", "disconnectRxTs"}),
            (std::vector<std::string>{"B disconnectRxTs", "A disconnectTxTs"}));
  EXPECT_EQ(dumpConnection(), (std::vector<std::string>{"no active connections"}));
  EXPECT_EQ(h8mInUse(), h8mReserved);
  EXPECT_EQ(reports().size(), reportsBefore) << "no error report";
}

// A connection that cannot be built: the answer names the error and the
// connection, and every slot comes back once the requester deletes it.
struct FailureS {
  const char* what;
  // Before the request: the fakes' settings line and the H8M slots held.
  const char* fakes;
  uint32_t slotsHeld;
  uint32_t error;
};

TEST_F(BrolCalls, ACallThatCannotBeBuiltIsAnsweredWithItsCause)
{
  const std::vector<FailureS> cases = {
      {"a fake refuses its access", "port 10 fail=setWriteAccess", 0, 44},
      {"no H8M slot left", nullptr, 1000, 33},
  };
  uint32_t id = 0x80, channel = 4;
  for (const FailureS& c : cases) {
    ++channel;
    if (c.fakes != nullptr) fakeAce(c.fakes);
    send(swi_, allocRequest(isdnPort, channel, 3));
    h8mInUse(c.slotsHeld);
    send(swi_, command({0x6C09, ++id, analogPort, channelA, isdnPort, channel, 0, 0}));
    const ExsimBytes answer = receive(failureSig);
    ASSERT_EQ(answer.size(), 88u) << c.what;
    EXPECT_EQ(broltest__net32(answer, errorAt), c.error) << c.what;
    EXPECT_EQ(broltest__net32(answer, requestAt), 8u) << c.what;
    EXPECT_EQ(broltest__net32(answer, connIdAt), id) << c.what;
    EXPECT_TRUE(silent(failureSig, 100)) << c.what << ": answered once";
    EXPECT_EQ(h8mInUse(0), h8mReserved) << c.what;
    EXPECT_TRUE(step(command({0x6C0F, id, 0, 0, 0, 0, 0, 0}))) << c.what;
    if (c.fakes != nullptr) fakeAce("port 10");
  }
  EXPECT_EQ(dumpConnection(), (std::vector<std::string>{"no active connections"}));
  EXPECT_EQ(h8mInUse(), h8mReserved);
}

// What the main road's requests give with tracing on or off: per request
// whether it was answered, the slots in use and the slots the fakes got.
std::vector<std::string> BrolCalls::script(uint32_t id)
{
  std::vector<std::string> seen;
  const std::vector<ExsimBytes> requests = {
      command(call(0x6C09, id)), command({0x6C14, id, analogPort, channelA, 0, 0, 0, 0}),
      command({0x6C16, id, 0, 0, 0, 0, 0, 0}), command(call(0x6C08, id)), command({0x6C0F, id, 0, 0, 0, 0, 0, 0})};
  for (const ExsimBytes& request : requests) {
    const size_t from = aceLineCount();
    const bool quiet = step(request);
    std::string line = std::string(quiet ? "no answer" : "answered") + ", " + std::to_string(h8mInUse()) + " in use";
    for (const std::string& connect : calls(aceLinesFrom(from), {"connectTwoWay", "connectTxTs", "connectRxTs"})) {
      const auto slots = slotsOf(connect);
      // The administrator gives freed slots back last first, so a second
      // call gets the same two the other way round.
      const auto pair = std::minmax(slots.first, slots.second);
      line += ", " + connect.substr(0, connect.find(' ', 2)) + " " + pair.first + " " + pair.second;
    }
    seen.push_back(line);
  }
  return seen;
}

TEST_F(BrolCalls, TracingChangesNothingButWhatTheMonitorGets)
{
  const size_t records = exchange_->received("crMonSwitchProc", swiMgrRecordSig).size();
  const std::vector<std::string> untraced = script(0x77);
  EXPECT_EQ(exchange_->received("crMonSwitchProc", swiMgrRecordSig).size(), records) << "nothing while off";
  tracing(true);
  const std::vector<std::string> traced = script(0x78);
  EXPECT_EQ(traced, untraced);
  // The switch manager's records of the requests and of the parts they
  // build and delete.
  std::vector<uint32_t> kinds;
  for (const ExsimBytes& record : exchange_->received("crMonSwitchProc", swiMgrRecordSig))
    if (broltest__word(record, 28) > 1) kinds.push_back(broltest__word(record, 28));
  EXPECT_EQ(kinds, (std::vector<uint32_t>{3, 103, 25, 108, 27, 103, 7, 108, 2, 104, 6, 108}));
}

}  // namespace
