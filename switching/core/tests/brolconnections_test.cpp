// Connection requests through the switching process: the failure answers
// with their result records, requests that are never answered, mute and
// handsfree on one port, and the texts and records the switch monitor gets
// while tracing is on.

#include "support/brolCalls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brolconnections_test {

using namespace brolCalls;

const uint32_t noAnswerMs = 400;

class BrolConnections : public BrolCallsTest {
 protected:
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
    send(swi_, allocRequest(isdnPort, 1, 3));
    send(swi_, allocRequest(isdnPort, 2, 3));
    send(swi_, allocRequest(analogPort, 0, 1));
    ASSERT_TRUE(program_.waitForOutput("ace 3 link count=1")) << program_.out();
  }
};

// An answered refusal: error, request code, connection id and ports as the
// answer carries them; error 0: no answer at all.
struct RefusalS {
  const char* what;
  ExsimBytes request;
  uint32_t error;
  uint32_t requestCode;
  uint32_t connId;
  uint16_t portRef1;
  uint32_t channel1;
  uint16_t portRef2;
  uint32_t channel2;
};

const uint32_t none = 0xFFFFFFFF;

TEST_F(BrolConnections, RefusedRequestsAreAnsweredOnceWithTheirResult)
{
  const std::vector<RefusalS> cases = {
      {"hold of an unknown client id", command({0x6C14, 0x55, isdnPort, 1, 0, 0, 0, 0}), 1, 18, 0x55, isdnPort, 1, 0,
       none},
      {"start one way of an unknown client id", command({0x6C08, 0x56, isdnPort, 1, isdnPort, 2, 0, 0}), 1, 7, 0x56,
       isdnPort, 1, isdnPort, 2},
      {"retrieve of an unknown client id", command({0x6C16, 0x57, 0, 0, 0, 0, 0, 0}), 1, 20, 0x57, 0, none, 0, none},
      {"deactivate of an unknown client id", command({0x6C1D, 0x58, 0, 0, 0, 0, 0, 0}), 1, 27, 0x58, 0, none, 0, none},
      {"two-way connection with two route ids", command({0x6C09, 0x60, isdnPort, 1, isdnPort, 2, 3, 4}), 37, 8, 0x60,
       isdnPort, 1, isdnPort, 2},
      {"conference tone where no manager was made", command({0x6C0B, 0x60, 0, 0, 0, 0, 0, 0}), 44, 9, 0x60, 0, none, 0,
       none},
      {"one-way connection with an unknown port", command({0x6C06, 0x61, unknownPort, 1, isdnPort, 2, 0, 0}), 5, 5,
       0x61, unknownPort, 1, isdnPort, 2},
      {"short connection command", command({0x6C09, 0x62, isdnPort, 1, isdnPort, 2, 0, 0}, 40), 44, 8, 0, 0, none, 0,
       none},
      {"mute of an unknown port", portCommand(0x6C23, unknownPort, 3), 5, 33, 0, unknownPort, 3, 0, none},
      {"short mute", portCommand(0x6C24, analogPort, 0, 12), 44, 34, 0, 0, none, 0, none},
      {"delete of the id without manager", command({0x6C0F, 0x60, 0, 0, 0, 0, 0, 0}), 0, 0, 0, 0, 0, 0, 0},
      {"delete of an unknown id", command({0x6C0F, 0x60, 0, 0, 0, 0, 0, 0}), 0, 0, 0, 0, 0, 0, 0},
      {"short delete", command({0x6C0F, 0x63, 0, 0, 0, 0, 0, 0}, 20), 0, 0, 0, 0, 0, 0, 0},
      {"start handsfree", portCommand(0x6C18, analogPort, 0), 0, 0, 0, 0, 0, 0, 0},
      {"stop handsfree", portCommand(0x6C19, unknownPort, 0), 0, 0, 0, 0, 0, 0, 0},
      {"start mute", portCommand(0x6C23, analogPort, 0), 0, 0, 0, 0, 0, 0, 0},
      {"stop mute", portCommand(0x6C24, analogPort, 0), 0, 0, 0, 0, 0, 0, 0},
  };
  for (const RefusalS& c : cases) {
    send(swi_, c.request);
    if (c.error == 0) {
      EXPECT_TRUE(silent(failureSig, noAnswerMs)) << c.what;
      continue;
    }
    const ExsimBytes answer = receive(failureSig);
    ASSERT_EQ(answer.size(), 88u) << c.what;
    EXPECT_EQ(broltest__net32(answer, errorAt), c.error) << c.what;
    EXPECT_EQ(broltest__net32(answer, requestAt), c.requestCode) << c.what;
    EXPECT_EQ(broltest__net32(answer, connIdAt), c.connId) << c.what;
    EXPECT_EQ(broltest__net16(answer, portRef1At), c.portRef1) << c.what;
    EXPECT_EQ(broltest__net32(answer, channel1At), c.channel1) << c.what;
    EXPECT_EQ(broltest__net16(answer, portRef2At), c.portRef2) << c.what;
    EXPECT_EQ(broltest__net32(answer, channel2At), c.channel2) << c.what;
    EXPECT_EQ(broltest__net16(answer, nodeAt), 0u) << c.what;
    EXPECT_EQ(broltest__net32(answer, cmdStateAt), 1u) << c.what;
    EXPECT_TRUE(silent(failureSig, 100)) << c.what << ": answered once";
  }
  EXPECT_TRUE(program_.waitForOutput("ace 3 startMute")) << program_.out();
  EXPECT_TRUE(program_.waitForOutput("ace 3 stopMute")) << program_.out();
  const size_t before = exchange_->received("crMonSwitchProc", dumpSig).size();
  send(swi_, broltest__signal(dumpConnIdsSig, 32));
  EXPECT_EQ(dumpsFrom(before, "available"), (std::vector<std::string>{"no connection id's available"}))
      << "the id without manager was deleted";
}

TEST_F(BrolConnections, AMuteTheEndpointRefusesIsAnswered)
{
  fakeAce("port 10 fail=startMute");
  send(swi_, allocRequest(isdnPort, 3, 3));
  ASSERT_TRUE(program_.waitForOutput("ace 4 link count=1")) << program_.out();
  send(swi_, portCommand(0x6C23, isdnPort, 3));
  const ExsimBytes answer = receive(failureSig);
  EXPECT_EQ(broltest__net32(answer, errorAt), 44u);
  EXPECT_EQ(broltest__net32(answer, requestAt), 33u);
  EXPECT_EQ(broltest__net16(answer, portRef1At), isdnPort);
  EXPECT_EQ(broltest__net32(answer, channel1At), 3u);
}

TEST_F(BrolConnections, WithTracingTheMonitorGetsTheRecordsAndTexts)
{
  tracing(true);
  const size_t texts = exchange_->received("crMonSwitchProc", textSig).size();
  const size_t records = exchange_->received("crMonSwitchProc", swiMgrRecordSig).size();
  send(swi_, command({0x6C14, 0x55, isdnPort, 1, 0, 0, 0, 0}));
  receive(failureSig);
  send(swi_, command({0x6C09, 0x70, isdnPort, 1, isdnPort, 2, 3, 4}));
  receive(failureSig);
  send(swi_, portCommand(0x6C18, analogPort, 0));
  std::vector<std::string> lines;
  EXPECT_TRUE(broltest__eventually([&] {
    lines.clear();
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", textSig);
    for (size_t i = texts; i < got.size(); ++i) lines.emplace_back(reinterpret_cast<const char*>(got[i].data()) + 40);
    return lines.size() >= 4;
  }));
  const std::vector<std::string> expected = {
      "Hold aborted, brol connection id (00000055) not found",
      "The connection Id was not found for StartHold",
      "Create one way aborted, we have 2 routeId's for ConnId 00000100 ",
  };
  for (const std::string& text : expected)
    EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
  // The switch-manager records of the requests: kind, connection id, the
  // ports and the routes.
  std::vector<std::vector<uint32_t>> kinds;
  broltest__eventually([&] {
    kinds.clear();
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", swiMgrRecordSig);
    for (size_t i = records; i < got.size(); ++i)
      if (broltest__word(got[i], 28) > 1)
        kinds.push_back({broltest__word(got[i], 28), broltest__word(got[i], 32), broltest__word(got[i], 36) & 0xFFFF,
                         broltest__word(got[i], 40), broltest__word(got[i], 44) & 0xFFFF, broltest__word(got[i], 48),
                         broltest__word(got[i], 56), broltest__word(got[i], 60)});
    return kinds.size() >= 2;
  });
  EXPECT_EQ(kinds, (std::vector<std::vector<uint32_t>>{{3, 0x100, isdnPort, 2, isdnPort, 1, 3, 4},
                                                        {14, 0, analogPort, 0, 0, 0xFFFF, 0, 0}}))
      << "B first for a two-way connection";
}

}  // namespace
