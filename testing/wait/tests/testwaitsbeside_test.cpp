#include "testwaitsbeside.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The waits go on until stopped, the one under way and the tidying up
// included; one stalled wait is the most, not the median.
TEST(TestWaitsBeside, RunsUntilStoppedAndGivesTheMedianAndTheMostLate)
{
    bool tidied = false;
    TestWaitsBesideC beside([&tidied](const TestWaitsBesideC::NoteF& note) {
        int waits = 0;
        double lateMs = 0;
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            lateMs = ++waits == 3 ? 40 : 1;
        } while (note(lateMs) || waits < 5);
        tidied = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const TestLatenessS late = beside.stop();
    EXPECT_TRUE(tidied);
    EXPECT_EQ(1, late.medianMs);
    EXPECT_EQ(40, late.mostMs);
}

TEST(TestWaitsBeside, NoWaitIsNoLateness)
{
    TestWaitsBesideC beside([](const TestWaitsBesideC::NoteF&) {});
    const TestLatenessS late = beside.stop();
    EXPECT_EQ(0, late.medianMs);
    EXPECT_EQ(0, late.mostMs);
}

// The runs are judged late only by the most late of the waits beside them.
TEST(TestWaitsBeside, JudgesRunsByTheMostLateWait)
{
    const auto lateBy = [](double lateMs) {
        return [lateMs](const TestWaitsBesideC::NoteF& note) {
            do std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (note(lateMs));
        };
    };
    TestWaitsBesideC quiet(lateBy(0));
    EXPECT_NE("", quiet.judge({150, 150, 150}, 100));
    TestWaitsBesideC loaded(lateBy(40));
    EXPECT_EQ("", loaded.judge({150, 150, 150}, 100));
}
