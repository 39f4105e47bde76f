#include "RaloPayLoadC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ralopayload_test {

// Buffers are told apart by their object identifiers: a released buffer's
// identifier is never handed out again in a run this short.
std::vector<unsigned> takeIds(int count, std::vector<RaloPayLoadC*>& taken)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < count; ++i) {
        taken.push_back(RaloPayLoadC::getPayLoadBuffer(__FILE__, __LINE__));
        ids.push_back(taken.back()->getObjId());
    }
    return ids;
}

void giveBack(std::vector<RaloPayLoadC*>& taken)
{
    for (RaloPayLoadC*& buffer : taken) {
        RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, &buffer);
        EXPECT_EQ(nullptr, buffer);
    }
    taken.clear();
}

// Three buffers queued oldest first; returns their identifiers.
std::vector<unsigned> queueThree()
{
    std::vector<RaloPayLoadC*> taken;
    std::vector<unsigned> ids = takeIds(3, taken);
    giveBack(taken);
    return ids;
}

void heartBeats(int count)
{
    for (int i = 0; i < count; ++i) {
        RaloPayLoadC::heartBeat();
    }
}

TEST(RaloPayLoad, GivingBackNoneDoesNothing)
{
    RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, nullptr);
    RaloPayLoadC* none = nullptr;
    RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, &none);
    EXPECT_EQ(nullptr, none);
}

TEST(RaloPayLoad, TakeGiveBackTakeReturnsTheSameBuffer)
{
    RaloPayLoadC* first = RaloPayLoadC::getPayLoadBuffer(__FILE__, __LINE__);
    first->length = 77;
    RaloPayLoadC* kept = first;
    RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, &first);
    RaloPayLoadC* second = RaloPayLoadC::getPayLoadBuffer(__FILE__, __LINE__);
    EXPECT_EQ(kept, second);
    EXPECT_EQ(77, second->length);
    RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, &second);
}

TEST(RaloPayLoad, BuffersComeBackOldestFirst)
{
    const std::vector<unsigned> queued = queueThree();
    std::vector<RaloPayLoadC*> taken;
    EXPECT_EQ(queued, takeIds(3, taken));
    giveBack(taken);
}

struct ReleaseCase {
    const char* name;
    int heartBeatsBefore;
    bool takeBetween;  // one take and give-back after the first of them
    int released;      // of the three queued, oldest first
};

class RaloPayLoadRelease : public testing::TestWithParam<ReleaseCase> {};

TEST_P(RaloPayLoadRelease, ReleasesOneQuietBufferPerTwoHeartBeats)
{
    const ReleaseCase& c = GetParam();
    std::vector<unsigned> queued = queueThree();
    heartBeats(1);  // the check after the queueing: buffers were taken
    heartBeats(1);
    if (c.takeBetween) {
        heartBeats(1);
        RaloPayLoadC* buffer = RaloPayLoadC::getPayLoadBuffer(__FILE__, __LINE__);
        RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, &buffer);
        // The oldest went to the end of the queue.
        std::rotate(queued.begin(), queued.begin() + 1, queued.end());
        heartBeats(c.heartBeatsBefore - 1);
    } else {
        heartBeats(c.heartBeatsBefore);
    }
    std::vector<RaloPayLoadC*> taken;
    const std::vector<unsigned> ids = takeIds(3, taken);
    for (int i = 0; i < 3; ++i) {
        if (i < 3 - c.released) {
            EXPECT_EQ(queued[c.released + i], ids[i]) << i;
        } else {
            EXPECT_EQ(queued.end(), std::find(queued.begin(), queued.end(), ids[i])) << i;
        }
    }
    giveBack(taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaloPayLoadRelease,
    testing::Values(ReleaseCase{"OneHeartBeat", 1, false, 0}, ReleaseCase{"TwoHeartBeats", 2, false, 1},
                    ReleaseCase{"FiveHeartBeats", 5, false, 2}, ReleaseCase{"SixHeartBeats", 6, false, 3},
                    ReleaseCase{"TakeBetween", 2, true, 0}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

}  // namespace
