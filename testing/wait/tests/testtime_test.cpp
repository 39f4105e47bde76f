#include "testtime.h"

#include <gtest/gtest.h>

// The judgement every timed check leans on: a time early or half again as
// late fails, one late by the reference's lateness and a little more holds.
TEST(TestTime, OnceHoldsOnlyBetweenTheTimeAndItsAllowedLateness)
{
    struct Row { double measured, fixed, referenceLate; bool holds; };
    const Row rows[] = {
        {3999, 4000, 0, false},    // early
        {4000, 4000, 0, true},
        {4800, 4000, 0, true},     // a fifth late
        {4801, 4000, 0, false},
        {6000, 4000, 0, false},    // half again as slow
        {5300, 4000, 500, true},   // the machine was late too
        {5301, 4000, 500, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.holds, testtime__once(row.measured, row.fixed, row.referenceLate).empty())
            << row.measured << " ms against " << row.fixed;
}

TEST(TestTime, PeriodsAreJudgedEachNotEarlyAndByTheirMedianNotLate)
{
    EXPECT_EQ("", testtime__periods({3000, 3010, 9000, 3005}, 3000));             // one late wake-up
    EXPECT_NE("", testtime__periods({3000, 2990, 3000}, 3000));                   // one early
    EXPECT_EQ("", testtime__periods({3000, 2990, 3000}, 3000, 0, 10));
    EXPECT_NE("", testtime__periods({4500, 4500, 4400}, 3000));                   // slow timer
    EXPECT_NE("", testtime__periods({}, 3000));
    EXPECT_EQ(std::vector<double>({10, 20}), testtime__gaps({100, 110, 130}));
    EXPECT_EQ(2.5, testtime__median({4, 1, 3, 2}));
    EXPECT_EQ(0, testtime__lateness({90, 95}, 100));
}

TEST(TestTime, RunsAreJudgedEachNotEarlyAndByTheirMedianNotLate)
{
    EXPECT_EQ("", testtime__eachRun({300, 310, 1300, 305, 900}, 300));  // two stalled runs
    EXPECT_NE("", testtime__eachRun({300, 299, 300}, 300));             // one early
    EXPECT_NE("", testtime__eachRun({450, 450, 440, 300, 300}, 300));   // slow timer
    EXPECT_EQ("", testtime__eachRun({450, 450, 440, 300, 300}, 300, 100));
    EXPECT_NE("", testtime__eachRun({}, 300));
}
