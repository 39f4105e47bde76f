// Clocks, setting the clock (never for real under test) and the time-zone
// link below the temporary product root.

#include "support/oselTestSupport.h"

#include "oselstarttime.h"
#include "oseltime.h"
#include "oseltimezone.h"
#include "runSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/time.h>
#include <unistd.h>

namespace oseltime_test {

// Never the machine's clock: the setting is forced before its first use.
void refuseClockSetting() {
  setenv("OSEL_NO_CLOCK_SET", "1", 1);
  ASSERT_TRUE(runsettings__noClockSet());
}

class OselTimeZone : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    std::filesystem::create_directories(rooted("/etc"));
    std::filesystem::create_directories(rooted("/usr/share/zoneinfo/Asia"));
    oseltest__writeFile(rooted("/usr/share/zoneinfo/Asia/Tokyo"), "TZif");
  }
  void link(const std::string& target) {
    unlink(rooted("/etc/localtime").c_str());
    ASSERT_EQ(symlink(target.c_str(), rooted("/etc/localtime").c_str()), 0);
  }
};

TEST_F(OselTimeZone, NameFromTheLink) {
  link(rooted("/usr/share/zoneinfo/Asia/Tokyo"));
  char name[32] = "unchanged";
  EXPECT_EQ(osel_getTimezone(name, sizeof name), 0);
  EXPECT_STREQ(name, "Asia/Tokyo");

  char exact[11];
  EXPECT_EQ(osel_getTimezone(exact, sizeof exact), 0);
  EXPECT_STREQ(exact, "Asia/Tokyo");
  char small[10] = "unchanged";
  EXPECT_EQ(osel_getTimezone(small, sizeof small), -1);
  EXPECT_STREQ(small, "");
}

TEST_F(OselTimeZone, LinkOutsideTheZoneDirectoryNoLinkAndNoFile) {
  char name[64] = "unchanged";
  EXPECT_EQ(osel_getTimezone(name, sizeof name), -1);  // missing
  EXPECT_STREQ(name, "unchanged");

  link("/somewhere/else/Europe/Berlin");
  EXPECT_EQ(osel_getTimezone(name, sizeof name), -1);
  EXPECT_STREQ(name, "");

  unlink(rooted("/etc/localtime").c_str());
  oseltest__writeFile(rooted("/etc/localtime"), "TZif");
  strcpy(name, "unchanged");
  EXPECT_EQ(osel_getTimezone(name, sizeof name), 0);
  EXPECT_STREQ(name, "unchanged");
}

TEST_F(OselTimeZone, SetMakesTheLink) {
  oseltest__writeFile(rooted("/etc/localtime"), "a plain file first");
  EXPECT_EQ(osel_setTimezone("Asia/Tokyo"), 0);
  EXPECT_EQ(std::filesystem::read_symlink(rooted("/etc/localtime")).string(),
            rooted("/usr/share/zoneinfo/Asia/Tokyo"));
  char name[32];
  EXPECT_EQ(osel_getTimezone(name, sizeof name), 0);
  EXPECT_STREQ(name, "Asia/Tokyo");
  EXPECT_EQ(osel_setTimezone("Asia/Tokyo"), 0);  // over an existing link
}

TEST_F(OselTimeZone, SetRefusesAndKeepsTheLink) {
  link(rooted("/usr/share/zoneinfo/Asia/Tokyo"));
  oseltest__writeFile(rooted("/usr/share/secret"), "x");
  for (const char* name : {"", "Asia/Osaka", "../secret", "Asia/../../secret", "Asia/.."}) {
    EXPECT_EQ(osel_setTimezone(name), -1) << name;
  }
  EXPECT_EQ(osel_setTimezone(nullptr), -1);
  EXPECT_EQ(std::filesystem::read_symlink(rooted("/etc/localtime")).string(),
            rooted("/usr/share/zoneinfo/Asia/Tokyo"));
}

TEST(OselClock, SettingTheClockIsRefusedUnderTest) {
  ASSERT_NO_FATAL_FAILURE(refuseClockSetting());
  const time_t target = 86400;
  errno = 0;
  EXPECT_EQ(osel_setUtcTime(&target), -1);
  EXPECT_EQ(errno, EPERM);
  EXPECT_GT(time(nullptr), 1600000000);
}

TEST_F(OselTimeZone, SettingTheClockWritesTheRamlogFirst) {
  ASSERT_NO_FATAL_FAILURE(refuseClockSetting());
  const time_t target = 1234567;
  osel_setUtcTime(&target);
  const std::vector<std::string> lines = oseltest__ramlogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("***** osel_setUtcTime - Implementation changed!!! ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(":oseltime.cpp\n"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "***** osel_setUtcTime - tv_sec = 1234567\n");
}

TEST(OselClock, ClocksAgreeWithTheSystem) {
  initStartupTime();
  usleep(50 * 1000);
  const uint64_t micro = osel_getTimeInMicrosecondsSinceApplicationStart();
  const uint64_t milli = osel_getMillisecondsSinceApplicationStart();
  EXPECT_GE(micro, 50000u);
  EXPECT_LT(micro, 5000000u);
  EXPECT_GE(milli, micro / 1000);
  EXPECT_LT(milli, micro / 1000 + 100);

  timeval now{};
  gettimeofday(&now, nullptr);
  const uint64_t wall = static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
  const uint64_t layer = osel_getTimeInMilliseconds();
  EXPECT_GE(layer, wall);
  EXPECT_LT(layer, wall + 1000);

  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  const int32_t expected = local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000;
  const int32_t sinceMidnight = osel_getMsSinceMidnight();
  EXPECT_GE(sinceMidnight, expected);
  EXPECT_LT(sinceMidnight, expected + 2000);
  EXPECT_GT(osel_getSecondsSinceBoot(), 0);
}

}  // namespace
