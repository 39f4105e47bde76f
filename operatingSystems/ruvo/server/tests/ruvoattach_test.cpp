// Attach through the real server: the watched process ends, is gone
// already, or the watcher detaches.

#include <gtest/gtest.h>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvoattach_test {

constexpr uint32_t kAttachSig = 252;

class RuvoAttachTest : public RuvoTwoModulesTest {
 protected:
  ruvoScAnswerRec attach(RuvoRawClientC& client, uint32_t spid, uint32_t target) {
    EXPECT_TRUE(client.attach(spid, target, ruvoRaw__refSig(kAttachSig, 0x2000, 52)));
    return answer<ruvoScAnswerRec>(client, SC_ATTACH);
  }
  ruvoScSigAnswerRec detach(RuvoRawClientC& client, uint32_t spid, uint32_t attachRef) {
    EXPECT_TRUE(client.detach(spid, attachRef));
    return answer<ruvoScSigAnswerRec>(client, SC_DETACH);
  }
};

TEST_F(RuvoAttachTest, AttachFiresWhenTheWatchedProcessesConnectionIsKilled) {
  ruvoScAnswerRec attached = attach(*b, pb, pa);
  EXPECT_EQ(0u, attached.result);
  EXPECT_NE(0u, attached.value);
  a->closeNow();
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got));
  EXPECT_EQ(kAttachSig, got.sigNo);
  EXPECT_EQ(pa, got.from);
  EXPECT_EQ(52u, got.rec.sig.bufferId);
  EXPECT_EQ(0x2000u, got.rec.sig.userAddr);
  EXPECT_EQ(0x10000u, got.rec.sig.flags);
  // The attach is gone once received: a detach finds nothing to give back.
  ruvoScSigAnswerRec late = detach(*b, pb, attached.value);
  EXPECT_EQ(0u, late.result);
  EXPECT_EQ(0u, late.sig.sigNo);
}

TEST_F(RuvoAttachTest, AttachToAProcessThatIsGoneFiresAtOnce) {
  ASSERT_TRUE(a->close(pa));
  answer<ruvoScCloseRec>(*a, SC_CLOSE);
  ruvoScAnswerRec attached = attach(*b, pb, pa);
  EXPECT_EQ(0u, attached.result);
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got, 500));
  EXPECT_EQ(kAttachSig, got.sigNo);
  EXPECT_EQ(pa, got.from);
}

TEST_F(RuvoAttachTest, DetachGivesTheSignalBackPendingOrQueued) {
  uint32_t pa2 = a->openProcess("pa2");
  uint32_t pending = attach(*b, pb, pa).value;
  uint32_t queued = attach(*b, pb, pa2).value;
  ASSERT_TRUE(a->close(pa2));
  answer<ruvoScCloseRec>(*a, SC_CLOSE);
  for (uint32_t ref : {pending, queued}) {
    ruvoScSigAnswerRec rec = detach(*b, pb, ref);
    EXPECT_EQ(0u, rec.result);
    EXPECT_EQ(kAttachSig, rec.sig.sigNo);
    EXPECT_EQ(52u, rec.sig.bufferId);
  }
  a->closeNow();
  RuvoRawMessageS none;
  EXPECT_TRUE(b->nothingFor(200, none));
  EXPECT_EQ(0x40000u, timedOut(*b, pb, 0));
}

TEST_F(RuvoAttachTest, OnlyTheAttacherDetaches) {
  uint32_t pb2 = b->openProcess("pb2");
  uint32_t ref = attach(*b, pb, pa).value;
  EXPECT_EQ(360u, detach(*b, pb2, ref).result);
  ASSERT_TRUE(a->attach(pb, pa, ruvoRaw__refSig(kAttachSig)));
  EXPECT_EQ(1314u, answer<ruvoScAnswerRec>(*a, SC_ATTACH).result);
  a->closeNow();
  RuvoTestSignalS got;
  ASSERT_TRUE(ruvoTest__receive(*b, pb, got));
  EXPECT_EQ(pa, got.from);
}

}  // namespace
