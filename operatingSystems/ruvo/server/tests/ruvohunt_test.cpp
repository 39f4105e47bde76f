// Hunts through the real server: names that exist, names that open later,
// hunts that go with their process, and refused requests.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvohunt_test {

constexpr uint32_t kHuntSig = 251;

class RuvoHuntTest : public RuvoTwoModulesTest {
 protected:
  ruvoScAnswerRec hunt(RuvoRawClientC& client, uint32_t spid, const char* name, uint32_t other = 0) {
    EXPECT_TRUE(client.hunt(CS_HUNT, spid, name, ruvoRaw__refSig(kHuntSig, 0x3000, 51), other));
    return answer<ruvoScAnswerRec>(client, SC_HUNT);
  }
};

TEST_F(RuvoHuntTest, HuntOfAnOpenNameIsAnsweredAtOnceByThatProcess) {
  EXPECT_EQ(0u, hunt(*b, pb, "pa").result);
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500));
  EXPECT_EQ(kHuntSig, got.sigNo);
  EXPECT_EQ(pa, got.from);
  EXPECT_EQ(51u, got.rec.sig.bufferId);
  EXPECT_EQ(0x10000u | 0x20, got.rec.sig.flags);
  // "#RUVO#" is a name like any other.
  EXPECT_EQ(0u, hunt(*b, pb, "#RUVO#").result);
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500));
  EXPECT_EQ(0x01000001u, got.from);
  // Of two processes under one name the first found is the older one, until it closes.
  uint32_t older = a->openProcess("twin");
  uint32_t newer = a->openProcess("twin");
  hunt(*b, pb, "twin");
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500));
  EXPECT_EQ(older, got.from);
  ASSERT_TRUE(a->close(older));
  answer<ruvoScCloseRec>(*a, SC_CLOSE);
  hunt(*b, pb, "twin");
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500));
  EXPECT_EQ(newer, got.from);
}

TEST_F(RuvoHuntTest, HuntOfANameThatOpensLaterIsAnsweredThenOnce) {
  ASSERT_TRUE(b->hunt(CS_HUNT_NOWAIT, pb, "later", ruvoRaw__refSig(kHuntSig)));
  EXPECT_EQ(0x20000u, timedOut(*b, pb, 100));
  uint32_t later = a->openProcess("later");
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500));
  EXPECT_EQ(later, got.from);
  a->openProcess("later");
  EXPECT_EQ(0x20000u, timedOut(*b, pb, 100));
}

TEST_F(RuvoHuntTest, HuntsGoWithTheHuntingProcess) {
  uint32_t pb2 = b->openProcess("pb2");
  hunt(*b, pb2, "ghost");
  hunt(*b, pb, "ghost2", pb2);  // on behalf of pb2
  ASSERT_TRUE(b->close(pb2));
  answer<ruvoScCloseRec>(*b, SC_CLOSE);
  a->openProcess("ghost");
  a->openProcess("ghost2");
  EXPECT_EQ(0x20000u, timedOut(*b, pb, 200));
}

TEST_F(RuvoHuntTest, RefusedHunts) {
  ASSERT_TRUE(a->hunt(CS_HUNT, pb, "pa", ruvoRaw__refSig(kHuntSig)));
  EXPECT_EQ(1215u, answer<ruvoScAnswerRec>(*a, SC_HUNT).result);
  // A name length beyond the message.
  std::vector<uint8_t> request = ruvoProtocol__csHunt(CS_HUNT, pb, 1, 0, ruvoRaw__refSig(kHuntSig), "pa");
  uint16_t length = 400;
  std::memcpy(request.data() + 96, &length, sizeof length);
  ASSERT_TRUE(b->sendMessage(request));
  ruvoScAnswerRec refused = answer<ruvoScAnswerRec>(*b, SC_HUNT);
  EXPECT_NE(0u, refused.result);
  EXPECT_EQ(uint32_t(EINVAL), refused.errNo);
  EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
}

}  // namespace
