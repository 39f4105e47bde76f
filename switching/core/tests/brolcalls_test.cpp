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

namespace {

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
  const size_t reports = exchange_->reports().size();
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
  EXPECT_EQ(exchange_->reports().size(), reports) << "no error report";
}

}  // namespace
