// Signals through the real server: copied between connections, by reference
// within one, filters, named senders, time limits and the refused requests.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"
#include "testtime.h"

namespace ruvosignal_test {

constexpr uint32_t kDeliveredSendMark = 0x10000 | 0x40;

class RuvoSignalTest : public RuvoTwoModulesTest {
 protected:
  ruvoScAnswerRec sendAnswer(RuvoRawClientC& client) { return answer<ruvoScAnswerRec>(client, SC_SEND); }
};

std::vector<uint8_t> payloadOf(uint32_t i) {
  std::vector<uint8_t> payload(i % 97, uint8_t(i));
  payload.push_back(uint8_t(i >> 8));
  return payload;
}

TEST_F(RuvoSignalTest, TenThousandCopiedSignalsArriveCompleteAndInOrder) {
  constexpr uint32_t kCount = 10000;
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x5000 + i, payloadOf(i)));
  for (uint32_t i = 0; i < kCount; ++i) {
    RuvoTestSignalS got;
    ASSERT_TRUE(ruvoTest__receive(*b, pb, got)) << i;
    ASSERT_EQ(0x5000 + i, got.sigNo);
    ASSERT_EQ(pa, got.from);
    std::vector<uint8_t> expected(4);
    uint32_t sigNo = 0x5000 + i;
    std::memcpy(expected.data(), &sigNo, 4);
    std::vector<uint8_t> payload = payloadOf(i);
    expected.insert(expected.end(), payload.begin(), payload.end());
    ASSERT_EQ(expected, got.bytes) << i;
    ASSERT_EQ(expected.size(), got.rec.sig.sigSize);
    ASSERT_EQ(0u, got.rec.sig.bufferId);
    ASSERT_EQ(kDeliveredSendMark, got.rec.sig.flags);
    ASSERT_EQ(i + 1, got.rec.sig.answerNo);
  }
  EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
}

struct CutCase {
  const char* what;
  std::vector<size_t> pieces;
};

TEST_F(RuvoSignalTest, RequestsRunTogetherOrCutAnywhereArriveComplete) {
  // Up to the largest signal, whose appended part is more than one read takes.
  const std::vector<uint32_t> sizes = {0, 3, 251, 4092, 63996};
  const std::vector<CutCase> cases = {
      {"all in one write", {SIZE_MAX}},
      {"cut inside heads, bodies and appended parts", {1, 47, 3, 4093, 20000, 5}},
  };
  uint32_t base = 0x7000;
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    a->holdWrites();
    for (uint32_t size : sizes) ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, base + size, ruvoRaw__patterned(size)));
    ASSERT_TRUE(a->releaseWrites(c.pieces, 2));
    for (uint32_t size : sizes) {
      RuvoTestSignalS got;
      ASSERT_TRUE(ruvoTest__receive(*b, pb, got)) << size;
      EXPECT_EQ(base + size, got.sigNo);
      ASSERT_EQ(4 + size, got.bytes.size());
      EXPECT_TRUE(std::vector<uint8_t>(got.bytes.begin() + 4, got.bytes.end()) == ruvoRaw__patterned(size)) << size;
    }
    base += 0x1000;
  }
  EXPECT_NE(0u, a->openProcess("stillServed"));
}

TEST_F(RuvoSignalTest, FilterLetsTheMatchingSignalOvertakeAndAWaitingReceiveTakesItOnArrival) {
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x200, {}));
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x100, {}));
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, -1, {0x100}));
  EXPECT_EQ(0x100u, got.sigNo);
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got));
  EXPECT_EQ(0x200u, got.sigNo);

  // A filter of 255 numbers is kept whole: only its last one matches.
  std::vector<uint32_t> filter;
  for (uint32_t i = 0; i < 255; ++i) filter.push_back(0x7000 + i);
  ASSERT_TRUE(b->receiveRequest(pb, -1, filter));
  RuvoRawMessageS none;
  EXPECT_TRUE(b->nothingFor(200, none));
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x300, {}));
  EXPECT_TRUE(b->nothingFor(200, none));
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x7000 + 254, {1, 2, 3}));
  ruvoScSigAnswerRec answer;
  ASSERT_TRUE(ruvoTest__await(*b, SC_RECEIVE, answer));
  EXPECT_EQ(0x7000u + 254, answer.sig.sigNo);
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got));
  EXPECT_EQ(0x300u, got.sigNo);
}

TEST_F(RuvoSignalTest, TimeLimitEndsInReceiveTimeoutUnlessASignalComesFirst) {
  EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
  auto beside = limitsBeside();
  std::vector<double> tookMs;
  for (int run = 0; run < testtime__runs; ++run) {
    const double startMs = testtime__nowMs();
    EXPECT_EQ(0x20000u, timedOut(*b, pb, 150));
    tookMs.push_back(testtime__nowMs() - startMs);
  }
  EXPECT_EQ("", beside->judge(tookMs, 150));

  // A signal within the limit is delivered and the limit never fires.
  ASSERT_TRUE(b->receiveRequest(pb, 300));
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x123, {}));
  ruvoScSigAnswerRec answer;
  ASSERT_TRUE(ruvoTest__await(*b, SC_RECEIVE, answer));
  EXPECT_EQ(0x123u, answer.sig.sigNo);
  RuvoRawMessageS late;
  EXPECT_TRUE(b->nothingFor(500, late)) << late.type();
}

TEST_F(RuvoSignalTest, NamedSendersAreSeenAndAReceiveFromANamedSenderTakesOnlyItsSignals) {
  uint32_t pc = a->openProcess("pc");
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x1, {}));
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pc, pb, 0x2, {}));
  ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x3, {}, pc));
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500, {}, pc));
  EXPECT_EQ(0x2u, got.sigNo);
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500, {}, pc));
  EXPECT_EQ(0x3u, got.sigNo);
  EXPECT_EQ(pc, got.from);
  // pa's older signal does not satisfy a receive from pc, which ends at its
  // limit.
  auto beside = limitsBeside();
  std::vector<double> tookMs;
  ruvoScSigAnswerRec answer;
  for (int run = 0; run < testtime__runs; ++run) {
    const double startMs = testtime__nowMs();
    ASSERT_TRUE(b->receiveRequest(pb, 100, {}, pc));
    ASSERT_TRUE(ruvoTest__await(*b, SC_RECEIVE_TMO, answer));
    tookMs.push_back(testtime__nowMs() - startMs);
    EXPECT_EQ(0x20000u, answer.sig.flags);
  }
  EXPECT_EQ("", beside->judge(tookMs, 100));
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got));
  EXPECT_EQ(0x1u, got.sigNo);
  EXPECT_EQ(pa, got.from);

  // A named sender that does not exist: the receive fails at once.
  ASSERT_TRUE(b->receiveRequest(pb, 100, {}, pc + 0x10000));
  ASSERT_TRUE(ruvoTest__await(*b, SC_RECEIVE, answer));
  EXPECT_EQ(1131u, answer.result);
}

TEST_F(RuvoSignalTest, ByReferenceWithinOneConnectionOnlyAndTheRefusalIsAnswered) {
  uint32_t pa2 = a->openProcess("pa2");
  ifSignal sig{0x7f0012345678ull, 77, 0x4444, 24, a->moduleRef(), 0, 0};
  ASSERT_TRUE(a->sendByReference(CS_SEND, pa, pa2, sig));
  EXPECT_EQ(0u, sendAnswer(*a).result);
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*a, pa2, got));
  EXPECT_EQ(sig.userAddr, got.rec.sig.userAddr);
  EXPECT_EQ(sig.bufferId, got.rec.sig.bufferId);
  EXPECT_EQ(sig.sigSize, got.rec.sig.sigSize);
  EXPECT_EQ(sig.moduleRef, got.rec.sig.moduleRef);
  EXPECT_TRUE(got.bytes.empty());
  EXPECT_EQ(pa, got.from);

  // The address means nothing to another program: refused, never handed on.
  ASSERT_TRUE(a->sendByReference(CS_SEND, pa, pb, sig));
  ruvoScAnswerRec refused = sendAnswer(*a);
  EXPECT_NE(0u, refused.result);
  EXPECT_EQ(uint32_t(EINVAL), refused.errNo);
  EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
}

TEST_F(RuvoSignalTest, MalformedAndForeignRequestsAreRefusedOnTheRequestingConnection) {
  // A copied signal whose bytes do not match its size.
  ifSignal sig{0, 0, 0x55, 8, a->moduleRef(), 0, 0};
  uint8_t bytes[4] = {0x55, 0, 0, 0};
  ruvoCsSendRec send = ruvoProtocol__csSend(CS_SEND, pa, ruvoProtocol__sendPlain, pb, 0, sig, bytes);
  send.hdr.appendedLength = sizeof bytes;
  ASSERT_TRUE(a->sendRecord(send));
  ruvoScAnswerRec refused = sendAnswer(*a);
  EXPECT_NE(0u, refused.result);
  EXPECT_EQ(uint32_t(EINVAL), refused.errNo);

  // An address at byte 32 without an appended part is one in the client's
  // memory: the server neither takes nor frees it.
  ruvoCsSendRec stray = ruvoProtocol__csSend(CS_SEND, pa, ruvoProtocol__sendPlain, pb, 0, sig, nullptr);
  stray.hdr.appendedAddr = 0x3b0000;
  stray.hdr.appendedLength = 0;
  ASSERT_TRUE(a->sendRecord(stray));
  refused = sendAnswer(*a);
  EXPECT_NE(0u, refused.result);
  EXPECT_EQ(uint32_t(EINVAL), refused.errNo);

  // A filter count larger than the message carries.
  std::vector<uint8_t> receive = ruvoProtocol__csReceive(pb, ruvoProtocol__recvNoLimit, 0, -1, nullptr, 0);
  uint32_t count = 1000;
  std::memcpy(receive.data() + 64, &count, 4);
  ASSERT_TRUE(b->sendMessage(receive));
  ruvoScSigAnswerRec recvAnswer;
  ASSERT_TRUE(ruvoTest__await(*b, SC_RECEIVE, recvAnswer));
  EXPECT_NE(0u, recvAnswer.result);
  EXPECT_EQ(uint32_t(EINVAL), recvAnswer.errNo);

  // Requests for a process of another connection, answered here and not there.
  ASSERT_TRUE(b->sendCopied(CS_SEND, pa, pb, 0x66, {}));
  EXPECT_EQ(1050u, sendAnswer(*b).result);
  ASSERT_TRUE(b->receiveRequest(pa, -1));
  ASSERT_TRUE(ruvoTest__await(*b, SC_RECEIVE, recvAnswer));
  EXPECT_EQ(1124u, recvAnswer.result);
  RuvoRawMessageS none;
  EXPECT_TRUE(a->nothingFor(200, none)) << none.type();
  EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
}

TEST_F(RuvoSignalTest, SignalsToAClosedProcessAreDroppedAndQueuedOnesGoWithTheirProcess) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(a->sendCopied(CS_SEND_NOWAIT, pa, pb, 0x10 + i, {9, 9}));
  ASSERT_TRUE(b->close(pb));
  ruvoScCloseRec closed;
  ASSERT_TRUE(ruvoTest__await(*b, SC_CLOSE, closed));
  ASSERT_TRUE(a->sendCopied(CS_SEND, pa, pb, 0x20, {}));
  EXPECT_EQ(0u, sendAnswer(*a).result);
  uint32_t pb2 = b->openProcess("pb");
  EXPECT_EQ(0x40000u, timedOut(*b, pb2, 0));
}

}  // namespace
