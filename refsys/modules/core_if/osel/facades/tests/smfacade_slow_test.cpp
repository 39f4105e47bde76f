// A system manager that never answers: each time-limit class waits its
// limit and answers its default.

#include "support/smFacadeTestSupport.h"

#include "SmAllAsynchFacadeC.h"
#include "SmSysDbAccessAsynchFacadeC.h"

#include "testtime.h"

#include <chrono>

namespace smfacade_slow_test {

using Clock = std::chrono::steady_clock;

long elapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class SmFacadeSilent : public SmFacadeTest {};

TEST_F(SmFacadeSilent, ServiceRequestWaitsTwentySecondsForItsDefault) {
  unsetenv("OSEL_SM_REPLY_WAIT_MS");
  char name[smCountryNameSize] = "x";
  EXPECT_EQ("", testtime__callTakes(20000, [&name] { EXPECT_EQ(SmAllAsynchFacadeC::sendAndWaitGetCountry(name), 55); }));
  EXPECT_STREQ(name, "");
  EXPECT_EQ(takeRequests().size(), 1u);
}

// The test setting that the tests of a silent system manager use where they
// prove no wait.
TEST_F(SmFacadeSilent, ServiceRequestWaitsAsLongAsTheTestSettingSays) {
  setenv("OSEL_SM_REPLY_WAIT_MS", "1500", 1);
  const auto start = Clock::now();
  char name[smCountryNameSize] = "x";
  EXPECT_EQ(SmAllAsynchFacadeC::sendAndWaitGetCountry(name), 55);
  const long waited = elapsedMs(start);
  unsetenv("OSEL_SM_REPLY_WAIT_MS");
  EXPECT_GE(waited, 1500);
  EXPECT_LT(waited, 3500);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(takeRequests().size(), 1u);
}

TEST_F(SmFacadeSilent, OtherRequestWaitsFiveSecondsForItsDefault) {
  EXPECT_EQ("", testtime__callTakes(5000, [] { EXPECT_EQ(SmAllAsynchFacadeC::sendAndWaitGetMasterIpAddress(), 0u); }));
}

TEST_F(SmFacadeSilent, DatabaseEntryWaitsOneSecondForItsDefault) {
  CrConfToneC tone(4);
  EXPECT_EQ("", testtime__callTakes(1000, [&tone] { EXPECT_FALSE(SmSysDbAccessAsynchFacadeC::sendAndWaitGetWarnTone(tone)); },
                                    testtime__runs));
  EXPECT_EQ(tone, 4);
}

}  // namespace
