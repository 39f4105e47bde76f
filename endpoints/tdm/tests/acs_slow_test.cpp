// The built-in ringing cadence, played with real timeouts.

#include "support/tdmFixture.h"

#include "CrAcsHooks.h"
#include "CrToneC.h"

#include <gtest/gtest.h>

namespace acs_slow_test {

char const* noFileCountry(ArVntCountryEnu& country)
{
    country = ArVntCountryEnu(200);
    return "NOFILE";
}

TEST_F(TdmTest, TheBuiltInRingingPlaysOneSecondOfToneThenFourOfSilence)
{
    cracs__installHooks({noFileCountry, [] { return CrMusicSourceC(); }, [] { return true; }, [] { return true; },
                         [] { return true; }, [] { return 0u; }});
    CrToneC::init();
    auto object = probe();
    CrConErrorC result;
    EXPECT_EQ(cadence([&] { ASSERT_TRUE(object->startTone(result, CrToneRinging)); }, {1000, 4000}), "<|><|>");
    EXPECT_EQ(steps(), (std::vector<std::string>{"connect 0/9", "change 0/3", "change 0/9"}));
    object->stopTone(result);
}

}  // namespace
