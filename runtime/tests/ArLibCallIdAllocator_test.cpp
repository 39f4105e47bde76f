#include "ArLibCallIdAllocator.h"

#include "support/ArReportRecorder.h"

#include <gtest/gtest.h>

TEST(ArLibCallIdAllocator, HandsOutInTurnAndZeroWhenExhausted)
{
    ArLibCallIdAllocatorC allocator(1, 3);
    EXPECT_EQ(allocator.allocate(), 1);
    EXPECT_EQ(allocator.allocate(), 2);
    EXPECT_EQ(allocator.allocate(), 3);
    EXPECT_EQ(allocator.allocate(), 0);
    allocator.free(2);
    EXPECT_EQ(allocator.allocate(), 2);
}

TEST(ArLibCallIdAllocator, FreedIdComesBackOnlyAfterTheRestOfTheRange)
{
    ArLibCallIdAllocatorC allocator(10, 13);
    EXPECT_EQ(allocator.allocate(), 10);
    allocator.free(10);
    EXPECT_EQ(allocator.allocate(), 11);
    EXPECT_EQ(allocator.allocate(), 12);
    EXPECT_EQ(allocator.allocate(), 13);
    EXPECT_EQ(allocator.allocate(), 10);
}

TEST(ArLibCallIdAllocator, RangeFromZeroNeverAnswersZero)
{
    ArLibCallIdAllocatorC allocator(0, 1);
    EXPECT_EQ(allocator.allocate(), 1);
    EXPECT_EQ(allocator.allocate(), 0);
}

TEST(ArLibCallIdAllocator, DefaultRangeWrapsToOne)
{
    ArLibCallIdAllocatorC allocator;
    unsigned short last = 0;
    for (unsigned i = 0; i < 65535; ++i)
        last = allocator.allocate();
    EXPECT_EQ(last, 65535);
    EXPECT_EQ(allocator.allocate(), 0);
    allocator.free(1);
    EXPECT_EQ(allocator.allocate(), 1);
}

TEST(ArLibCallIdAllocator, DoubleFreeIsReportedOnce)
{
    ArReportRecorder recorder;
    ArLibCallIdAllocatorC allocator(1, 3);
    allocator.allocate();
    allocator.allocate();
    allocator.free(2);
    allocator.free(2);
    allocator.free(7);  // outside the range: ignored
    ASSERT_EQ(recorder.reports().size(), 1u);
    ArRecordedReport const& report = recorder.reports()[0];
    EXPECT_EQ(report.severity, 'W');
    EXPECT_EQ(report.code, 51);
    EXPECT_EQ(report.arg, 1);
    EXPECT_EQ(report.p1, 2u);
    EXPECT_EQ(report.p2, 0u);
    EXPECT_EQ(report.p3, 0u);
    EXPECT_EQ(report.node, 0xFFFF);
    EXPECT_TRUE(report.withData) << "no call chain";
    EXPECT_EQ(allocator.allocate(), 3);
}
