// Timeouts through the real server: expiry order, cancel, modify and the
// owner check.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"
#include "testtime.h"

namespace ruvotimeout_test {

class RuvoTimeoutTest : public RuvoTwoModulesTest {
 protected:
  uint32_t request(uint32_t spid, uint32_t ms, uint32_t sigNo) {
    EXPECT_TRUE(b->tmoRequest(spid, ms, ruvoRaw__refSig(sigNo, 0x1000 + sigNo, sigNo)));
    auto rec = answer<ruvoScAnswerRec>(*b, SC_TMO_REQUEST);
    EXPECT_EQ(0u, rec.result);
    EXPECT_NE(0u, rec.value);
    return rec.value;
  }
  ruvoScSigAnswerRec cancel(uint32_t spid, uint32_t tmoId) {
    EXPECT_TRUE(b->tmoCancel(spid, tmoId));
    return answer<ruvoScSigAnswerRec>(*b, SC_TMO_CANCEL);
  }
  ruvoScAnswerRec modify(uint32_t spid, uint32_t tmoId, uint32_t ms) {
    EXPECT_TRUE(b->tmoModify(spid, tmoId, ms));
    return answer<ruvoScAnswerRec>(*b, SC_TMO_MODIFY);
  }
  uint32_t next() {
    RuvoTestSignalS got;
    EXPECT_TRUE(ruvoTest__receive(*b, pb, got));
    EXPECT_EQ(pb, got.from);
    return got.sigNo;
  }
};

TEST_F(RuvoTimeoutTest, TimersExpireInTimeOrderAndEqualTimesInRequestOrder) {
  // Apart by far more than a request's round trip on a busy machine.
  request(pb, 1000, 1);
  request(pb, 500, 2);
  request(pb, 1000, 3);
  request(pb, 0, 4);
  std::vector<uint32_t> order;
  for (int i = 0; i < 4; ++i) order.push_back(next());
  EXPECT_EQ((std::vector<uint32_t>{4, 2, 1, 3}), order);
}

TEST_F(RuvoTimeoutTest, CancelGivesTheSignalBackWhetherRunningOrExpired) {
  auto beside = limitsBeside();
  std::vector<double> tookMs;
  for (int run = 0; run < testtime__runs; ++run) {
    uint32_t running = request(pb, 200, 7);
    uint32_t expired = request(pb, 10, 8);
    const double requestedMs = testtime__nowMs();
    uint32_t middle = request(pb, 300, 9);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto [tmoId, sigNo] : {std::pair{running, 7u}, std::pair{expired, 8u}}) {
      ruvoScSigAnswerRec rec = cancel(pb, tmoId);
      EXPECT_EQ(0u, rec.result);
      EXPECT_EQ(sigNo, rec.sig.sigNo);
      EXPECT_EQ(sigNo, rec.sig.bufferId);
      EXPECT_EQ(0x1000u + sigNo, rec.sig.userAddr);
      EXPECT_EQ(841u, cancel(pb, tmoId).result);
    }
    // Only the third fires, at its own time.
    EXPECT_EQ(9u, next());
    tookMs.push_back(testtime__nowMs() - requestedMs);
    EXPECT_EQ(0x20000u, timedOut(*b, pb, 200));
    EXPECT_EQ(841u, cancel(pb, middle).result);
  }
  EXPECT_EQ("", beside->judge(tookMs, 300));
}

TEST_F(RuvoTimeoutTest, ModifyRestartsARunningOrExpiredTimerFromNow) {
  // Far beyond the tests' patience: only the modified time lets it fire.
  uint32_t slow = request(pb, 10 * testwait__patienceMs, 5);
  EXPECT_EQ(0u, modify(pb, slow, 50).result);
  EXPECT_EQ(5u, next());
  EXPECT_EQ(951u, modify(pb, slow, 50).result);

  auto beside = limitsBeside();
  std::vector<double> tookMs;
  for (int run = 0; run < testtime__runs; ++run) {
    uint32_t expired = request(pb, 10, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double modifiedMs = testtime__nowMs();
    EXPECT_EQ(0u, modify(pb, expired, 300).result);
    EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
    EXPECT_EQ(6u, next());
    tookMs.push_back(testtime__nowMs() - modifiedMs);
  }
  EXPECT_EQ("", beside->judge(tookMs, 300));
}

TEST_F(RuvoTimeoutTest, OnlyTheOwnerCancelsOrModifiesItsTimer) {
  uint32_t pb2 = b->openProcess("pb2");
  uint32_t tmoId = request(pb, 200, 3);
  EXPECT_NE(0u, cancel(pb2, tmoId).result);
  EXPECT_NE(0u, modify(pb2, tmoId, 10 * testwait__patienceMs).result);
  // From another connection the request is refused before the owner matters.
  ASSERT_TRUE(a->tmoCancel(pb, tmoId));
  EXPECT_EQ(1476u, answer<ruvoScSigAnswerRec>(*a, SC_TMO_CANCEL).result);
  EXPECT_EQ(3u, next());
}

TEST_F(RuvoTimeoutTest, AWaitingFilteredReceiveTakesTheTimeoutSignalAtExpiry) {
  auto beside = limitsBeside();
  std::vector<double> tookMs;
  for (int run = 0; run < testtime__runs; ++run) {
    const double requestedMs = testtime__nowMs();
    request(pb, 100, 0x77);
    RuvoTestSignalS got;
    ASSERT_TRUE(ruvoTest__receive(*b, pb, got, -1, {0x77}));
    tookMs.push_back(testtime__nowMs() - requestedMs);
    EXPECT_EQ(0x77u, got.sigNo);
    EXPECT_EQ(0x10000u | 0x80, got.rec.sig.flags);
    EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
  }
  EXPECT_EQ("", beside->judge(tookMs, 100));
}

}  // namespace
