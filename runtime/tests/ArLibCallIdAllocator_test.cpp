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
    recorder.expectOnly({'W', 51, 1, 2, 0, 0, 0xFFFF, true});  // no call chain
    EXPECT_EQ(allocator.allocate(), 3);
}
