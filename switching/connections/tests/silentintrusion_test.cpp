// A silent intrusion into a two way whose path joins an H8M endpoint and an
// endpoint on an H2M slot: the intrudee's and the peer's mixer paths name
// the ends of the two way's channel that the path's class gives, the mixer
// taps those slots, and the two way keeps running on them. Fake endpoints,
// the real paths and H8M administrator, the mixer tests' stand-in DSP
// manager.

#include "support/mixerTestSupport.h"

#include "CrConChannelC.h"
#include "CrConConnPathH2MH2M8Bit.h"
#include "CrConConnPathH2MH8M8Bit.h"
#include "CrConConnPathH8MH2M8Bit.h"
#include "CrConConnSilentIntrusionC.h"
#include "CrConConnTwoWayC.h"
#include "CrConErrorC.h"
#include "DspInterfaceRecords.h"

#include <functional>
#include <sstream>

namespace silentintrusion_test {

const unsigned conn = 0x6161;

// A two way that runs on the path it is given.
class TwoWayOnPathC : public CrConConnTwoWayC {
public:
    TwoWayOnPathC(CrConConnPathC* path, CrAceC* ace1, CrAceC* ace2) : CrConConnTwoWayC(conn)
    {
        myConnPathP = path;
        myAce1P = CrAceRefC(ace1);
        myAce2P = CrAceRefC(ace2);
    }
};

FakeAcePortSettingsS onH2m(unsigned char slot)
{
    FakeAcePortSettingsS settings;
    settings.h2mKind = 1;
    settings.h2mHighway = 6;
    settings.h2mSlot = slot;
    return settings;
}

std::vector<std::string> words(std::string const& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

using SilentIntrusion = MixerTest;

TEST_F(SilentIntrusion, TheListenersChannelsCopyTheEndsTheTwoWaysPathClassGives)
{
    struct CaseS {
        const char* what;
        bool h2mFirst;       // the two way's first endpoint is on H2M
        bool intrudeeFirst;  // the intrudee is the two way's first endpoint
        bool peerLeft;       // the peer's channel copies the left end
    };
    const CaseS cases[] = {
        {"H8M to H2M, intrudee first", false, true, true},
        {"H8M to H2M, intrudee second", false, false, true},
        {"H2M to H8M, intrudee first", true, true, false},
        {"H2M to H8M, intrudee second", true, false, false},
    };
    unsigned char h2mSlot = 40;
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAceC* h2m = endpoint(CrAcsTypeAnalogSubscriber, onH2m(h2mSlot++));
        CrAceC* h8m = endpoint(CrAcsTypeAnalogSubscriber);
        CrAceC* intruder = endpoint(CrAcsTypeAnalogSubscriber);
        CrAceC* first = c.h2mFirst ? h2m : h8m;
        CrAceC* second = c.h2mFirst ? h8m : h2m;
        CrConConnPathC* path = nullptr;
        CrConChannelC* channel = nullptr;
        if (c.h2mFirst) {
            auto* mixed = new CrConConnPathH2MH8M8Bit(conn, first, second);
            path = mixed;
            CrConErrorC result;
            ASSERT_TRUE(mixed->allocate(result));
            channel = mixed->getConnChannel();
        } else {
            auto* mixed = new CrConConnPathH8MH2M8Bit(conn, first, second);
            path = mixed;
            CrConErrorC result;
            ASSERT_TRUE(mixed->allocate(result));
            channel = mixed->getConnChannel();
        }
        auto twoWay = std::make_unique<TwoWayOnPathC>(path, first, second);
        CrConErrorC result;
        ASSERT_TRUE(path->connectTwoWay(result, twoWay.get(), conn));
        ASSERT_NE(channel, nullptr);
        const CrConChannelEndC left = channel->leftChannelEnd();
        const CrConChannelEndC right = channel->rightChannelEnd();
        const CrConChannelEndC& peerEnd = c.peerLeft ? left : right;
        const CrConChannelEndC& intrudeeEnd = c.peerLeft ? right : left;
        dsp();
        log();
        const unsigned slotsBefore = h8mInUse();

        auto silent = std::make_unique<CrConConnSilentIntrusionC>(twoWay.get());
        ASSERT_TRUE(silent->create(result, twoWay.get(), intruder, c.intrudeeFirst ? first : second))
            << result.getError();
        EXPECT_EQ(silent->getTwoWayConP(), twoWay.get());
        const std::vector<std::string> requests = dsp();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0], std::to_string(CrDspActionAllocIntrusion));
        const std::vector<std::string> tapped = words(requests[1]);
        ASSERT_EQ(tapped.size(), 7u) << requests[1];
        EXPECT_EQ(tapped[0], std::to_string(CrDspActionConnectIntrusion));
        EXPECT_EQ(tapped[1], MixerTest::text(intrudeeEnd.writeTimeSlot()));
        EXPECT_EQ(tapped[2], MixerTest::text(intrudeeEnd.readTimeSlot()));
        EXPECT_EQ(tapped[3], MixerTest::text(peerEnd.writeTimeSlot()));
        EXPECT_EQ(tapped[6], "silent=1");
        EXPECT_EQ(h8mInUse() - slotsBefore, 2u) << "only the intruder's channel takes slots";
        EXPECT_TRUE(names({"disconnectTwoWay", "disconnectTxTs", "disconnectRxTs"}).empty())
            << "the two way is not taken down";

        // Its end names the slots only: the two way keeps them.
        silent.reset();
        EXPECT_EQ(h8mInUse(), slotsBefore);
        EXPECT_TRUE(path->txConnected() && path->rxConnected());
        EXPECT_EQ(channel->leftChannelEnd().writeTimeSlot(), left.writeTimeSlot());
        EXPECT_EQ(channel->rightChannelEnd().writeTimeSlot(), right.writeTimeSlot());
        path->disconnect(result);
        path->deallocate(result);
        twoWay.reset();
        dsp();
        log();
    }
}

TEST_F(SilentIntrusion, APathBetweenTwoH2mSlotsCannotBeShared)
{
    CrAceC* a = endpoint(CrAcsTypeAnalogSubscriber, onH2m(50));
    CrAceC* b = endpoint(CrAcsTypeAnalogSubscriber, onH2m(51));
    CrAceC* intruder = endpoint(CrAcsTypeAnalogSubscriber);
    auto* path = new CrConConnPathH2MH2M8Bit(conn, a, b);
    CrConErrorC result;
    ASSERT_TRUE(path->allocate(result));
    TwoWayOnPathC twoWay(path, a, b);
    ASSERT_TRUE(path->connectTwoWay(result, &twoWay, conn));
    dsp();
    const unsigned slotsBefore = h8mInUse();
    {
        CrConErrorC refused;
        CrConConnSilentIntrusionC silent(&twoWay);
        EXPECT_FALSE(silent.create(refused, &twoWay, intruder, a));
        EXPECT_EQ(refused.getError(), CrConErrorC::NotAllowedForConnType);
        EXPECT_EQ(refused.getObjId1(), intruder->id());
    }
    EXPECT_EQ(h8mInUse(), slotsBefore);
    EXPECT_TRUE(path->txConnected() && path->rxConnected()) << "the two way runs on";
    path->disconnect(result);
    path->deallocate(result);
    dsp();
}

}  // namespace
