// The switching process's answers: the failure answer of unserved
// requests, statistics, forwards and relays, late system-manager answers,
// the audio-player port, the media proxy's state, the QIRT7 simple connects
// (with the stand-in, and with brol's DSP manager, which has none) and
// signals too short for their fields.

#include "support/brolProgram.h"

namespace brolanswers_test {

const uint32_t failureAnswer = 0x6C25;

class BrolAnswers : public BrolStartedTest {
 protected:
  static ExsimBytes analogPort(uint32_t sigNo, uint16_t port, uint8_t slotId)
  {
    ExsimBytes bytes = broltest__signal(sigNo, 32);
    broltest__putNet16(bytes, 10, port);
    bytes[12] = slotId;
    bytes[16] = 1;  // slot A: highway 1, slot 5
    bytes[17] = 5;
    bytes[24] = 2;  // slot B: highway 2, slot 9
    bytes[25] = 9;
    return bytes;
  }

  static size_t count(const std::vector<std::string>& lines, const std::string& part)
  {
    size_t n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(BrolAnswers, UnservedRequestsAreAnsweredOnceWithTheirResultAndReported)
{
  for (const uint32_t sigNo : {0x6C00u, 0x6C26u, 0x6C27u, 0x6C54u}) {
    send(swi_, broltest__signal(sigNo, 40));
    const ExsimBytes answer = receive(failureAnswer);
    ASSERT_EQ(answer.size(), 88u) << std::hex << sigNo;
    EXPECT_EQ(broltest__net32(answer, 8), 45u) << "unknown signal minor";
    EXPECT_EQ(broltest__net32(answer, 12), 59u) << "undefined request";
    EXPECT_EQ(answer[16], 1) << "rollback";
    EXPECT_EQ(broltest__net32(answer, 40), 0xFFFFFFFFu) << "channel 1";
    EXPECT_EQ(answer[57], 32) << "port type";
    EXPECT_EQ(answer[68], 255) << "highway";
    EXPECT_EQ(broltest__net16(answer, 76), 0) << "the local node";
    EXPECT_EQ(broltest__net32(answer, 80), 1u) << "command state";
    EXPECT_TRUE(silent(failureAnswer, 300)) << "answered once";
  }
  ASSERT_TRUE(exchange_->waitForReport(20165, 4));
  for (const auto& report : reports()) {
    EXPECT_EQ(report.severity, 'W');
    EXPECT_EQ(report.p1 + report.p2 + report.p3, 0u);
  }
}

TEST_F(BrolAnswers, StatisticsCountTheReservedSlots)
{
  send(swi_, broltest__signal(0x6C52, 8));
  const ExsimBytes answer = receive(0x6C52);
  ASSERT_EQ(answer.size(), 24u);
  EXPECT_EQ(broltest__net32(answer, 8), 384u);
  EXPECT_EQ(broltest__net32(answer, 12), 21u);
  EXPECT_EQ(broltest__net32(answer, 16), 0u);
  EXPECT_EQ(broltest__net32(answer, 20), 21u);
}

struct ForwardS {
  uint32_t sigNo;
  size_t size;
  size_t originOffset;
};

class BrolForwards : public BrolAnswers, public ::testing::WithParamInterface<ForwardS> {};

TEST_P(BrolForwards, GoToTheOriginAndNotToProcessZero)
{
  const ForwardS f = GetParam();
  const uint32_t me = ctlAsSeenByBrol();
  ExsimBytes toNobody = broltest__signal(f.sigNo, f.size);
  send(swi_, toNobody);
  EXPECT_TRUE(silent(f.sigNo, 300));
  ExsimBytes toMe = broltest__signal(f.sigNo, f.size);
  broltest__putNet32(toMe, f.originOffset, me);
  toMe[8] = 0x5A;
  send(swi_, toMe);
  EXPECT_EQ(receive(f.sigNo), toMe);
  EXPECT_EQ(reports().size(), 1u) << "only the one of ctlAsSeenByBrol";
}

INSTANTIATE_TEST_SUITE_P(Completions, BrolForwards,
                         ::testing::Values(ForwardS{0x6C31, 20, 16}, ForwardS{0x6C34, 20, 16},
                                           ForwardS{0xA806, 16, 12}, ForwardS{0xA807, 16, 12},
                                           ForwardS{0x2B03, 32, 24}));

TEST_F(BrolAnswers, CallRecorderStatesAndErrorsAreRelayedToTheirDestination)
{
  const uint32_t me = ctlAsSeenByBrol();
  ExsimBytes state = broltest__signal(0x6C48, 33);
  broltest__putNet32(state, 8, 3);
  broltest__putNet16(state, 12, 0x0102);
  broltest__putNet32(state, 16, 0x00050007);
  broltest__putNet16(state, 20, 4);
  broltest__putNet32(state, 24, me);
  broltest__putNet16(state, 28, 9);
  send(swi_, state);
  const ExsimBytes relayed = receive(0x6C48);
  ASSERT_EQ(relayed.size(), 33u);
  EXPECT_EQ(broltest__net32(relayed, 8), 3u);
  EXPECT_EQ(broltest__net16(relayed, 12), 0x0102);
  EXPECT_EQ(broltest__net32(relayed, 16), 7u) << "the channel's low 16 bits";
  EXPECT_EQ(broltest__net16(relayed, 20), 4);
  EXPECT_EQ(broltest__net32(relayed, 24), 0u) << "destination";
  EXPECT_EQ(broltest__net16(relayed, 28), 9);
  EXPECT_EQ(relayed[30], 0);

  ExsimBytes error = broltest__signal(0x6C4F, 96);
  for (size_t i = 8; i < 84; ++i) error[i] = static_cast<uint8_t>(i);
  broltest__putNet16(error, 84, 0x0203);
  broltest__putNet32(error, 88, 0x00010002);
  broltest__putNet32(error, 92, me);
  send(swi_, error);
  const ExsimBytes relayedError = receive(0x6C4F);
  ASSERT_EQ(relayedError.size(), 96u);
  EXPECT_TRUE(std::equal(error.begin() + 8, error.begin() + 84, relayedError.begin() + 8)) << "the result unchanged";
  EXPECT_EQ(broltest__net16(relayedError, 84), 0x0203);
  EXPECT_EQ(broltest__net32(relayedError, 88), 2u);
  EXPECT_EQ(broltest__net32(relayedError, 92), 0u);

  broltest__putNet32(state, 24, 0);
  send(swi_, state);
  EXPECT_TRUE(silent(0x6C48, 300)) << "no relay to process 0";
}

TEST_F(BrolAnswers, ALateSystemManagerAnswerIsReported)
{
  send(swi_, broltest__signal(0x9E04, 52));
  ASSERT_TRUE(exchange_->waitForReport(20334));
  const auto report = reports().back();
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p1, 4u);
  EXPECT_TRUE(silent(failureAnswer, 200));
}

TEST_F(BrolAnswers, TheAudioPlayerPortQueryIsAnsweredWithACopy)
{
  ExsimBytes query = broltest__signal(0xA80B, 20);
  query[19] = 0x33;
  send(swi_, query);
  const ExsimBytes answer = receive(0xA80B);
  ASSERT_EQ(answer.size(), 20u);
  EXPECT_EQ(broltest__net16(answer, 8), ExchangeSimConfigS().audioPlayerPortRef);
  EXPECT_EQ(answer[19], 0x33);
}

TEST_F(BrolAnswers, TheMediaProxyStateIsTakenWithoutAnswer)
{
  send(swi_, broltest__signal(0xE215, 8));
  send(swi_, broltest__signal(0xE216, 8));
  send(swi_, broltest__signal(0xE201, 16));
  ASSERT_TRUE(broltest__eventually([&] { return program_.ramlog().find("mediaProxyUseOn(false)") != std::string::npos; }));
  EXPECT_NE(program_.ramlog().find("  CrSwiMgrC::mediaProxyUseOn(true);"), std::string::npos);
  EXPECT_TRUE(silent(failureAnswer, 200));
  EXPECT_TRUE(reports().empty());
}

// The stand-in allocates QIRT7 simple connects and shows its requests.
class BrolAnswersOnTheStandIn : public BrolAnswers {
 protected:
  bool withDspManager() const override { return false; }
};

TEST_F(BrolAnswersOnTheStandIn, AnAnalogPortConnectedTwiceAllocatesItsPairOnce)
{
  send(swi_, analogPort(0x6C41, 0x0042, 3));
  send(swi_, analogPort(0x6C41, 0x0042, 3));
  send(swi_, analogPort(0x6C42, 0x0042, 3));
  ASSERT_TRUE(broltest__eventually([&] { return dspLines().size() >= 8; }));
  const std::vector<std::string> lines = dspLines();
  EXPECT_EQ(count(lines, "action=56 "), 2u) << "one pair";
  EXPECT_EQ(count(lines, "slotId=3 "), 2u);
  EXPECT_EQ(count(lines, "action=50 "), 4u);
  EXPECT_EQ(count(lines, "action=50 number=3 owner=0 slotId=0 gpio=0x0 slot0=1/5 slot3=2/9"), 1u) << lines[2];
  EXPECT_EQ(count(lines, "slot0=2/9 slot3=1/5"), 2u);
  EXPECT_EQ(count(lines, "action=1 "), 2u) << "disconnected, kept";
  EXPECT_EQ(count(lines, "action=0 "), 0u);
  EXPECT_TRUE(silent(failureAnswer, 200)) << "never answered";
}

TEST_F(BrolAnswersOnTheStandIn, TheMusicPortConnectedTwiceAllocatesItsSimpleConnectOnce)
{
  send(swi_, analogPort(0x6C43, 0, 0));
  send(swi_, analogPort(0x6C43, 0, 0));
  // In order: a second allocation would come before the second connect.
  ASSERT_TRUE(broltest__eventually([&] { return dspLines().size() >= 3; }));
  const std::vector<std::string> lines = dspLines();
  EXPECT_EQ(count(lines, "action=49 "), 1u) << "one simple connect";
  EXPECT_EQ(count(lines, "action=50 "), 2u) << "connected twice";
  EXPECT_EQ(count(lines, "action=0 "), 0u);
}

TEST_F(BrolAnswersOnTheStandIn, AFailedConnectReleasesThePair)
{
  dspMode(50, brolTest::dspAnswerFailed);
  send(swi_, analogPort(0x6C41, 0x0043, 2));
  ASSERT_TRUE(broltest__eventually([&] { return dspLines().size() >= 5; }));
  const std::vector<std::string> lines = dspLines();
  EXPECT_EQ(count(lines, "action=56 "), 2u);
  EXPECT_EQ(count(lines, "action=50 "), 1u);
  EXPECT_EQ(count(lines, "action=0 "), 2u);
}

// brol's DSP manager never allocates a QIRT7 simple connect.
TEST_F(BrolAnswers, AnAnalogPortConnectFindsNoQIRT7SimpleConnect)
{
  ExsimBytes on = broltest__signal(brolTest::tracingSig, 8);
  broltest__put32(on, 4, 1);
  send(settings_, on);
  ASSERT_TRUE(program_.waitForOutput("tracing 1"));
  const size_t commands = dsps_->commands().size();
  const size_t texts = exchange_->received("crMonSwitchProc", 0x6E05).size();
  send(swi_, analogPort(0x6C41, 0x0042, 3));
  send(swi_, analogPort(0x6C41, 0x0042, 3));
  send(swi_, analogPort(0x6C42, 0x0042, 3));
  ASSERT_TRUE(exchange_->waitFor("crMonSwitchProc", 0x6E05, texts + 2));
  const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", 0x6E05);
  for (size_t i = texts; i < texts + 2; ++i)
    EXPECT_STREQ("Failed to allocate simple connect on QIRT7 module", reinterpret_cast<const char*>(got[i].data()) + 40);
  EXPECT_TRUE(silent(failureAnswer, 300)) << "never answered";
  EXPECT_EQ(texts + 2, exchange_->received("crMonSwitchProc", 0x6E05).size()) << "nothing to disconnect";
  EXPECT_EQ(commands, dsps_->commands().size()) << "nothing reached the DSP";
}

TEST_F(BrolAnswersOnTheStandIn, ShortSignalsAreDroppedWithARamlogLine)
{
  for (const uint32_t sigNo : {0x6C41u, 0x6C31u, 0xA80Bu, 0x6C48u}) send(swi_, broltest__signal(sigNo, 8));
  ASSERT_TRUE(broltest__eventually([&] {
    const std::string log = program_.ramlog();
    size_t n = 0;
    for (size_t at = log.find("bytes dropped"); at != std::string::npos; at = log.find("bytes dropped", at + 1)) ++n;
    // The last signal's line comes after the other three.
    return n >= 3 && log.find("short signal 0x6c48 dropped") != std::string::npos;
  }));
  EXPECT_TRUE(dspLines().empty());
  EXPECT_TRUE(silent(0xA80B, 200));
  EXPECT_TRUE(reports().empty());
}

}  // namespace
