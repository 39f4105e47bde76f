// The one-second heartbeat: ramlog lines for counts 1 to 5 and 20 only.

#include "support/raloContTestSupport.h"
#include "testwait.h"

#include <chrono>
#include <thread>

TEST_F(RaloContTest, HeartBeatLinesForTheFirstFiveAndTheTwentieth)
{
    startAll();
    // Each line is awaited from the one before, the first from the start:
    // a loaded machine delays the start and every beat, and a beat due a
    // second after the one before comes seconds late while it lasts. The
    // 20th comes fifteen beats after the 5th, none of them logged.
    const int beatMs = 1000 + 4000;
    const struct {
        const char* text;
        int limitMs;
    } lines[] = {{"[RALO] HeartBeat starts\n", testwait__patienceMs},
                 {"[RALO] HeartBeat  1\n", beatMs + testwait__patienceMs},
                 {"[RALO] HeartBeat  2\n", beatMs + testwait__patienceMs},
                 {"[RALO] HeartBeat  3\n", beatMs + testwait__patienceMs},
                 {"[RALO] HeartBeat  4\n", beatMs + testwait__patienceMs},
                 {"[RALO] HeartBeat  5 ...\n", beatMs + testwait__patienceMs},
                 {"[RALO] HeartBeat 20 ...\n", 15 * beatMs + testwait__patienceMs}};
    for (const auto& line : lines) ASSERT_TRUE(logged(line.text, line.limitMs)) << line.text;
    // The 21st, due a second after the 20th, gives no line: once it is due,
    // a request answered by raloContProc comes after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    send(0xE203, 8);
    ASSERT_FALSE(wait(0xE204).empty());
    const std::string log = ralo_.ramlog();
    size_t at = 0;
    for (const auto& line : lines) {
        at = log.find(line.text, at);
        EXPECT_NE(at, std::string::npos) << line.text;
    }
    EXPECT_EQ(count("[RALO] HeartBeat"), 7);  // "HeartBeat starts" and the six
}
