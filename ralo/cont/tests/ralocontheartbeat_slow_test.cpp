// The one-second heartbeat: ramlog lines for counts 1 to 5 and 20 only.

#include "support/raloContTestSupport.h"

#include <chrono>
#include <thread>

TEST_F(RaloContTest, HeartBeatLinesForTheFirstFiveAndTheTwentieth)
{
    startAll();
    // Each wait from the line before: a loaded machine delays every beat.
    ASSERT_TRUE(logged("[RALO] HeartBeat  5 ...\n"));
    ASSERT_TRUE(logged("[RALO] HeartBeat 20 ...\n"));
    // The 21st gives no line.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string log = ralo_.ramlog();
    const char* const lines[] = {"[RALO] HeartBeat  1\n", "[RALO] HeartBeat  2\n", "[RALO] HeartBeat  3\n",
                                 "[RALO] HeartBeat  4\n", "[RALO] HeartBeat  5 ...\n", "[RALO] HeartBeat 20 ...\n"};
    size_t at = 0;
    for (const char* line : lines) {
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
    EXPECT_EQ(count("[RALO] HeartBeat"), 7);  // "HeartBeat starts" and the six
}
