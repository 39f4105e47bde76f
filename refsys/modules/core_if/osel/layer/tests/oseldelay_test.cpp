// Plain delays: whole seconds first, then what is left of a second.

#include "oseldelay.h"
#include "testtime.h"

#include <gtest/gtest.h>

namespace oseldelay_test {

// Below a second, seconds and a remainder, whole seconds alone.
TEST(OselDelay, SleepsTheMillisecondsAskedFor) {
  for (uint32_t ms : {400u, 1500u, 2000u}) {
    SCOPED_TRACE(ms);
    EXPECT_EQ("", testtime__callTakes(ms, [ms] { osel_delayMilliSecond(ms); }));
  }
}

}  // namespace
