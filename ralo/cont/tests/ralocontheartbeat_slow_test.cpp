// The one-second heartbeat: ramlog lines for counts 1 to 5 and 20 only.

#include "support/raloContTestSupport.h"
#include "ruvolibbuffer.h"
#include "testpeersprocess.h"
#include "testtime.h"
#include "testwait.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

// A kernel timeout of periodMs to the test's own process, asked again each
// time it is seen, as the proxy asks for its next beat: the periods the
// observer sees are the reference for the beats'.
class ReferenceBeatC {
public:
    ReferenceBeatC(RuvoLibEndpoint* me, double periodMs) : me_(me), periodMs_(periodMs) { arm(); }
    ~ReferenceBeatC() { ruvo__cancel_tmo(me_, &timeout_); }
    // Takes an expiry that came and asks for the next.
    void look()
    {
        const uint32_t only[] = {1, expiry};
        void* signal = nullptr;
        ruvo__receive_w_tmo(me_, &signal, 0, only);
        if (signal == nullptr) return;
        testpeers__free(me_, signal);
        periods_.push_back(testtime__nowMs() - armedAt_);
        arm();
    }
    double lateness() const { return testtime__lateness(periods_, periodMs_); }

private:
    static const uint32_t expiry = 0x7E01;
    void arm()
    {
        void* signal = ruvo__allocFL(__FILE__, __LINE__, me_, 4, expiry);
        armedAt_ = testtime__nowMs();
        timeout_ = ruvo__request_tmo(me_, uint32_t(periodMs_), &signal);
    }
    RuvoLibEndpoint* me_;
    double periodMs_;
    double armedAt_ = 0;
    uint32_t timeout_ = 0;
    std::vector<double> periods_;
};

// When the observer first saw a ramlog line, and when it last looked
// without finding it: the line was written in between.
struct SightingS {
    double missedAt = 0;
    double seenAt = 0;
};

}  // namespace

TEST_F(RaloContTest, HeartBeatLinesForTheFirstFiveAndTheTwentieth)
{
    // Lines written before the observer first looks were written after this.
    double missedAt = testtime__nowMs();
    startAll();
    // Each line is awaited from the one before, the first from the start;
    // the 20th comes fifteen beats after the 5th, none of them logged.
    const double beatMs = 1000;
    const struct {
        const char* text;
        int limitMs;
    } lines[] = {{"[RALO] HeartBeat starts\n", testwait__patienceMs},
                 {"[RALO] HeartBeat  1\n", testwait__patienceMs},
                 {"[RALO] HeartBeat  2\n", testwait__patienceMs},
                 {"[RALO] HeartBeat  3\n", testwait__patienceMs},
                 {"[RALO] HeartBeat  4\n", testwait__patienceMs},
                 {"[RALO] HeartBeat  5 ...\n", testwait__patienceMs},
                 {"[RALO] HeartBeat 20 ...\n", 15 * int(beatMs) + testwait__patienceMs}};
    std::vector<SightingS> seen;
    ReferenceBeatC reference(me_, beatMs);
    for (const auto& line : lines) {
        SightingS sighting{missedAt, 0};
        ASSERT_TRUE(ralotest__eventually(
            [&] {
                reference.look();
                const double lookedAt = testtime__nowMs();
                if (ralo_.ramlog().find(line.text) == std::string::npos) {
                    sighting.missedAt = lookedAt;
                    return false;
                }
                sighting.seenAt = testtime__nowMs();
                return true;
            },
            line.limitMs))
            << line.text;
        seen.push_back(sighting);
        missedAt = sighting.missedAt;
    }
    // The beats from the 1st to the 5th (the start line is written after
    // the first beat's timeout is asked for), each as long as it can have
    // been: not one shorter than a second, and their median late only by
    // the reference's (a kernel timeout asked again each second, seen by
    // the same looks) and a share.
    std::vector<double> longest;
    for (size_t i = 1; i + 1 < 6; ++i) longest.push_back(seen[i + 1].seenAt - seen[i].missedAt);
    EXPECT_EQ("", testtime__periods(longest, beatMs, reference.lateness()));
    EXPECT_GE(seen[6].seenAt - seen[5].missedAt, 15 * beatMs) << "fifteen beats from the 5th to the 20th";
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
