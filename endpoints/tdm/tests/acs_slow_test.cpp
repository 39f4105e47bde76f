// The built-in ringing cadence, played with real timeouts.

#include "support/tdmFixture.h"

#include "CrAcsHooks.h"
#include "CrToneC.h"

#include <gtest/gtest.h>

namespace {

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
    ASSERT_TRUE(object->startTone(result, CrToneRinging));
    pump(5300, 3);
    EXPECT_EQ(steps(), (std::vector<std::string>{"connect 0/9", "change 0/3", "change 0/9"}));
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_GE(log_[1].ms - log_[0].ms, 995);
    EXPECT_LT(log_[1].ms - log_[0].ms, 1250);
    EXPECT_GE(log_[2].ms - log_[1].ms, 3995);
    EXPECT_LT(log_[2].ms - log_[1].ms, 4250);
    object->stopTone(result);
}

}  // namespace
