#include "runSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

TEST(RunSettings, SyslogLinesAreCopiedOneLineEach) {
  char dir[] = "/tmp/runSettingsXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string copy = std::string(dir) + "/syslog";
  setenv("OSEL_SYSLOG_FILE", copy.c_str(), 1);
  runsettings__copySyslogLine("first");
  runsettings__copySyslogLine("second\n");
  std::ifstream in(copy);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "first\nsecond\n");
  std::remove(copy.c_str());
  rmdir(dir);
}

TEST(RunSettings, ServerModeBitsTakeADecimalOrHexadecimalNumberElseTheBuiltInOnes) {
  struct Case {
    const char* value;
    uint32_t bits;
  };
  const Case cases[] = {{nullptr, 0x1300}, {"0x1500", 0x1500}, {"5376", 0x1500}, {"0x15zz", 0x1300}, {"", 0x1300}};
  for (const Case& c : cases) {
    if (c.value) {
      setenv("OSEL_RUVO_MODE_BITS", c.value, 1);
    } else {
      unsetenv("OSEL_RUVO_MODE_BITS");
    }
    EXPECT_EQ(c.bits, runsettings__ruvoModeBits(0x1300)) << (c.value ? c.value : "(not set)");
  }
}
