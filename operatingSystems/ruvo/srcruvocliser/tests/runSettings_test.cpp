#include "runSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Each test runs in its own process, so the settings are read afresh here.
TEST(RunSettings, ProductPathIsPrefixedWithOselRoot) {
  setenv("OSEL_ROOT", "/tmp/sandbox", 1);
  EXPECT_EQ(runsettings__productPath("/home/orbalin/build.txt"), "/tmp/sandbox/home/orbalin/build.txt");
}

TEST(RunSettings, ProductPathUnchangedWithoutOselRoot) {
  unsetenv("OSEL_ROOT");
  EXPECT_EQ(runsettings__productPath("/run/ziptmp"), "/run/ziptmp");
}

TEST(RunSettings, FlagsNeedTheValueOne) {
  setenv("OSEL_NO_RT", "0", 1);
  setenv("OSEL_NO_CLOCK_SET", "1", 1);
  EXPECT_FALSE(runsettings__noRealTime());
  EXPECT_TRUE(runsettings__noClockSet());
}
