// The H2M and H8M time-slot administrators without a kernel: allocation
// order, configuration, release rules and statistics (their error reports
// go nowhere here).

#include "CrConErrorC.h"
#include "CrConH2MTimeSlotAdminC.h"
#include "CrConH8mTimeSlotAdminC.h"

#include <gtest/gtest.h>

namespace timeslotadmin_test {

HwRequestH2mHighwayConfigS config(unsigned char version, unsigned char highways)
{
    HwRequestH2mHighwayConfigS c{};
    c.sigNo = hwRequestH2mHighwayConfigSigNo;
    c.valid = version;
    c.config[2] = 0;
    c.config[3] = 1;
    c.config[4] = 10;
    c.highwayCount = highways;
    c.slotsPerHighway = 32;
    return c;
}

TEST(H2mAdmin, TakesSlotsInOrderAcrossHighways)
{
    CrConH2MTimeSlotAdminC admin(5, 32);
    unsigned char highway = 9, slot = 9;
    ASSERT_TRUE(admin.allocateAny(highway, slot));
    EXPECT_EQ(highway, 0);
    EXPECT_EQ(slot, 0);
    ASSERT_TRUE(admin.allocateAny(highway, slot));
    EXPECT_EQ(slot, 1);
    for (int i = 2; i < 32; ++i) ASSERT_TRUE(admin.allocateAny(highway, slot));
    ASSERT_TRUE(admin.allocateAny(highway, slot));
    EXPECT_EQ(highway, 1);
    EXPECT_EQ(slot, 0);
    admin.free(0, 7);
    EXPECT_TRUE(admin.allocateOnHw(0, slot, false));
    EXPECT_EQ(slot, 7);
    EXPECT_FALSE(admin.allocateOnHw(0, slot, false)) << "highway 0 full";
}

TEST(H2mAdmin, AConfigurationDecidesWhatIsFreeAndPermanent)
{
    CrConH2MTimeSlotAdminC admin(5, 32);
    HwRequestH2mHighwayConfigS c = config(1, 5);
    c.table[0][0] = 10;
    c.config[0] = 4;
    c.config[1] = 6;
    ASSERT_TRUE(admin.setConfig(c));
    EXPECT_EQ(admin.getDrzDectSynchH2mTimeslot(), 4);
    EXPECT_EQ(admin.getDrzDectSynchH8mTimeslot(), 6);
    unsigned char highway = 9, slot = 9;
    ASSERT_TRUE(admin.allocateAny(highway, slot));
    EXPECT_EQ(slot, 1);
    admin.free(0, 0);
    EXPECT_FALSE(admin.requestTimeslot(0, 0, false)) << "permanent stays taken";
    HwRequestH2mHighwayConfigS back{};
    admin.getConfig(back);
    EXPECT_EQ(back.valid, 1);
    EXPECT_EQ(back.table[0][0], 10);
    EXPECT_EQ(back.table[0][1], 1);
}

TEST(H2mAdmin, RefusedConfigurationsChangeNothing)
{
    CrConH2MTimeSlotAdminC admin(5, 32);
    HwRequestH2mHighwayConfigS version2 = config(2, 5);
    version2.table[0][0] = 10;
    EXPECT_FALSE(admin.setConfig(version2));
    HwRequestH2mHighwayConfigS four = config(1, 4);
    four.table[0][0] = 10;
    EXPECT_FALSE(admin.setConfig(four));
    EXPECT_TRUE(admin.requestTimeslot(0, 0, false));
}

TEST(H2mAdmin, SlotsOutsideTheHighwaysAreRefused)
{
    CrConH2MTimeSlotAdminC admin(5, 32);
    EXPECT_FALSE(admin.requestTimeslot(5, 0, false));
    EXPECT_FALSE(admin.requestTimeslot(0, 32, false));
    unsigned char slot = 3;
    EXPECT_FALSE(admin.allocateOnHw(7, slot, false));
    EXPECT_EQ(slot, 3);
    admin.free(9, 9);
}

TEST(H8mAdmin, StartsAfterTheReservedSlotsAndCounts)
{
    CrConH8mTimeSlotAdminC admin(3, 128);
    CrConErrorC result;
    CrConTimeSlotC slot;
    ASSERT_TRUE(admin.allocate(result, slot));
    EXPECT_EQ(slot, CrConTimeSlotC(0, 21));
    SwitchLogTimeslotStatisticsS stats{};
    admin.getStatistics(stats);
    EXPECT_EQ(unsigned(stats.totalTimeslots), 384u);
    EXPECT_EQ(unsigned(stats.allocations), 22u);
    EXPECT_EQ(unsigned(stats.failedAllocations), 0u);
    EXPECT_EQ(unsigned(stats.peakAllocation), 22u);
    admin.free(slot);
    CrConTimeSlotC again;
    ASSERT_TRUE(admin.allocate(result, again));
    EXPECT_EQ(again, slot) << "last in, first out";
}

TEST(H8mAdmin, ReservedSlotsAndDoubleReleasesChangeNothing)
{
    CrConH8mTimeSlotAdminC admin(3, 128);
    for (unsigned char s : {0, 10, 15, 16, 20}) admin.free(CrConTimeSlotC(0, s));
    EXPECT_EQ(admin.getCurrentTSAllocation(), 21u) << "slots 0 to 20 of highway 0 stay taken";
    CrConErrorC result;
    CrConTimeSlotC slot;
    ASSERT_TRUE(admin.allocate(result, slot));
    admin.free(slot);
    admin.free(slot);
    EXPECT_EQ(admin.getCurrentTSAllocation(), 21u);
    admin.free(CrConTimeSlotC(3, 0));
    admin.free(CrConTimeSlotC());
    CrConTimeSlotC next;
    ASSERT_TRUE(admin.allocate(result, next));
    EXPECT_EQ(next, slot);
    CrConTimeSlotC other;
    ASSERT_TRUE(admin.allocate(result, other));
    EXPECT_EQ(other, CrConTimeSlotC(0, 22)) << "the list was not corrupted by the second release";
}

TEST(H8mAdmin, ExhaustionFailsWithError33)
{
    CrConH8mTimeSlotAdminC admin(3, 128);
    CrConErrorC result;
    CrConTimeSlotC slot;
    for (int i = 0; i < 363; ++i) ASSERT_TRUE(admin.allocate(result, slot)) << i;
    EXPECT_EQ(slot, CrConTimeSlotC(2, 127));
    EXPECT_FALSE(admin.allocate(result, slot));
    EXPECT_FALSE(slot.isDefined());
    EXPECT_EQ(result.getError(), CrConErrorC::NoPcmTimeslots);
    SwitchLogTimeslotStatisticsS stats{};
    admin.getStatistics(stats);
    EXPECT_EQ(unsigned(stats.failedAllocations), 1u);
    EXPECT_EQ(unsigned(stats.peakAllocation), 384u);
}

}  // namespace
