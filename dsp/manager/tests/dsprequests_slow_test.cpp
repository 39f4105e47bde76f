// A caller that gives up while the manager is busy: the manager never
// touches its id afterwards and allocates nothing for it.

#include "support/dspManagerTest.h"

TEST_F(DspManagerTest, ACallerThatGaveUpIsNeverTouched)
{
    boot();
    DspDriverPeerC& dsps = board_->dsps();
    // Each DSP announced again costs the manager a hardware call, answered
    // after 4.9 s: it is busy past the caller's 5 s.
    dsps.setHardwareDelay(4900);
    const size_t calls = dsps.hardwareCalls();
    dsps.announce();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.hardwareCalls() > calls; }));
    const std::string gaveUp = client("allocToneGen 0");
    EXPECT_EQ(0u, gaveUp.rfind("fail ", 0)) << gaveUp;
    EXPECT_EQ(0, field(gaveUp, "valid"));
    dsps.setHardwareDelay(0);
    ASSERT_TRUE(board_->waitForRamlog("0x471B action 2")) << board_->ramlog();
    // Dropped unserved: nothing was allocated for it.
    EXPECT_NE(std::string::npos, board_->ramlog().find("0x471B action 2 number"));
    EXPECT_NE(std::string::npos, board_->ramlog().find("has no waiting caller, dropped"));

    const std::string next = client("allocToneGen 0");
    EXPECT_EQ(0u, next.rfind("ok ", 0)) << next;
    EXPECT_EQ(1, field(next, "valid"));
    EXPECT_EQ(std::string::npos, board_->ramlog().find("dropped an answer")) << "no stale answer was sent";
}
