// A DSP manager that never answers: the mixer's request gives up after
// the interface's 5000 ms and the mixer stays idle.

#include "support/mixerTestSupport.h"

#include "CrAcmConferenceC.h"
#include "CrConErrorC.h"
#include "CrDspInterfaceC.h"

#include "testpeerstimeout.h"
#include "testtime.h"

namespace mixers_slow_test {

using SilentManager = MixerTest;

TEST_F(SilentManager, TheRequestFailsAfterTheAnswerLimit)
{
    const unsigned conn = 0x99;
    dspAnswer(39, dspSilent);
    CrAcmConferenceC acm;
    CrConErrorC result;
    ASSERT_TRUE(acm.setAccess(result, 0, conn, CrConChannelEndC(conn, CrConTimeSlotC(2, 1), CrConTimeSlotC(2, 2)), nullptr));
    ASSERT_TRUE(acm.setAccess(result, 1, conn, CrConChannelEndC(conn, CrConTimeSlotC(2, 3), CrConTimeSlotC(2, 4)), nullptr));
    const double start = testtime__nowMs();
    // How late the kernel ends a wait of the answer limit now.
    TestPeerTimeoutC reference(5000);
    EXPECT_FALSE(acm.connect(result, 1));
    const double gaveUpMs = testtime__nowMs() - start;
    // The kernel times the wait on its own clock: the test's may read a
    // millisecond less.
    EXPECT_EQ("", testtime__once(gaveUpMs, 5000, reference.lateMs(), 1));
    EXPECT_EQ(result.getError(), CrConErrorC::NoConferenceResources);
    EXPECT_EQ(acm.connState(), 0u);
    EXPECT_EQ(dsp(), (std::vector<std::string>{"39"}));
}

}  // namespace
