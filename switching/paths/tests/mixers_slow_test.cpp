// A DSP manager that never answers: the mixer's request gives up after
// the interface's 5000 ms and the mixer stays idle.

#include "support/mixerTestSupport.h"

#include "CrAcmConferenceC.h"
#include "CrConErrorC.h"
#include "CrDspInterfaceC.h"

#include <chrono>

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
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(acm.connect(result, 1));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The kernel times the wait on its own clock: the test's may read a
    // millisecond less.
    const long limit = long(CrDspInterfaceC::answerLimitMs);
    EXPECT_GE(ms, limit - 1);
    // A loaded machine wakes the waiting thread seconds late.
    EXPECT_LE(ms, limit + 10000) << "gave up " << ms - limit << " ms after the answer limit";
    EXPECT_EQ(result.getError(), CrConErrorC::NoConferenceResources);
    EXPECT_EQ(acm.connState(), 0u);
    EXPECT_EQ(dsp(), (std::vector<std::string>{"39"}));
}

}  // namespace
