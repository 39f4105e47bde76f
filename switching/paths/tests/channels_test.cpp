// Channels of H8M slots, the ADPCM channel and the DECT ports' shared H2M
// slots, with the real administrators and the error reports the
// channels send.

#include "support/pathTestSupport.h"

#include "CrConAdpcmChannelC.h"
#include "CrConDectTsAdminC.h"
#include "CrConErrorC.h"
#include "CrConH2MTimeSlotAdminC.h"
#include "CrConH8mTimeSlotAdminC.h"

#include <functional>

namespace channels_test {

class Channels : public PathTest {};

const PathReportS ownerReport(unsigned channelId, unsigned givenId) { return {'E', 20218, channelId, givenId, 0}; }
const PathReportS slotReport = {'E', 20218, 0, 0, 0};

TEST_F(Channels, AllocatedChannelEndsReadWhatTheOtherWrites)
{
    CrConChannelC channel;
    EXPECT_FALSE(channel.isDefined());
    const unsigned before = h8mInUse();
    CrConErrorC result;
    ASSERT_TRUE(channel.allocate(result, 5));
    EXPECT_TRUE(channel.isDefined());
    EXPECT_EQ(h8mInUse(), before + 2);
    const CrConChannelEndC left = channel.leftChannelEnd();
    const CrConChannelEndC right = channel.rightChannelEnd();
    EXPECT_NE(left.readTimeSlot(), left.writeTimeSlot());
    EXPECT_EQ(left.readTimeSlot(), right.writeTimeSlot());
    EXPECT_EQ(left.writeTimeSlot(), right.readTimeSlot());
    EXPECT_EQ(left.readTimeSlot().nibble(), CrConTimeSlotC::ModeByte);
    EXPECT_EQ(left.writeTimeSlot().nibble(), CrConTimeSlotC::ModeByte);
    EXPECT_TRUE(left.isDefined());
    EXPECT_FALSE(CrConChannelEndC(7).isDefined()) << "the id constructor gives the undefined end";
    channel.free(5);
    EXPECT_EQ(h8mInUse(), before);
}

TEST_F(Channels, EdgeCasesOfTheEndOperations)
{
    struct {
        char const* name;
        std::function<void(CrConChannelC&, CrConErrorC&)> run;
        std::vector<PathReportS> reports;
        unsigned slotsHeld;  // by the channel afterwards
        unsigned id;
    } const cases[] = {
        {"one end then the other",
         [](CrConChannelC& c, CrConErrorC& e) {
             EXPECT_TRUE(c.allocateLeftChannelEnd(e, 7));
             EXPECT_FALSE(c.allocateLeftChannelEnd(e, 8));
             EXPECT_TRUE(c.allocateRightChannelEnd(e, 7));
         },
         {slotReport}, 2, 7},
        {"an end of another connection",
         [](CrConChannelC& c, CrConErrorC& e) {
             EXPECT_TRUE(c.allocateLeftChannelEnd(e, 7));
             EXPECT_FALSE(c.allocateRightChannelEnd(e, 8));
         },
         {slotReport}, 1, 7},
        {"freeing the left end keeps the id while the right end holds a slot",
         [](CrConChannelC& c, CrConErrorC& e) {
             ASSERT_TRUE(c.allocate(e, 7));
             c.freeLeftChannelEnd(7);
             EXPECT_TRUE(c.isDefined());
         },
         {}, 1, 7},
        {"freeing both ends makes it undefined",
         [](CrConChannelC& c, CrConErrorC& e) {
             ASSERT_TRUE(c.allocate(e, 7));
             c.freeLeftChannelEnd(7);
             c.freeRightChannelEnd(7);
         },
         {}, 0, 0},
        {"free for another owner still releases both",
         [](CrConChannelC& c, CrConErrorC& e) {
             ASSERT_TRUE(c.allocate(e, 7));
             c.free(9);
         },
         {ownerReport(7, 9)}, 0, 0},
        {"allocate again gives back what it held first",
         [](CrConChannelC& c, CrConErrorC& e) {
             ASSERT_TRUE(c.allocate(e, 7));
             ASSERT_TRUE(c.allocate(e, 7));
         },
         {slotReport, slotReport}, 2, 7},
        {"set adopts two slots only on an undefined channel",
         [](CrConChannelC& c, CrConErrorC&) {
             EXPECT_TRUE(c.set(4, CrConTimeSlotC(), CrConTimeSlotC()));
             EXPECT_FALSE(c.set(5, CrConTimeSlotC(1, 1), CrConTimeSlotC(1, 2)));
         },
         {}, 0, 4},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned before = h8mInUse();
        const size_t reportsBefore = reportCount();
        CrConErrorC result;
        {
            CrConChannelC channel;
            c.run(channel, result);
            EXPECT_EQ(h8mInUse(), before + c.slotsHeld);
            EXPECT_EQ(channel.isDefined(), c.id != 0);
            EXPECT_EQ(channel.leftChannelEnd().connectionId(), c.id);
        }
        EXPECT_EQ(h8mInUse(), before) << "the channel gives back what it holds when it goes";
        EXPECT_EQ(reportsFrom(reportsBefore, c.reports.size()), c.reports);
    }
}

TEST_F(Channels, ForgottenEndAndAdoptedSlot)
{
    CrConErrorC result;
    CrConChannelC channel;
    ASSERT_TRUE(channel.allocate(result, 7));
    const CrConTimeSlotC forgotten = channel.rightChannelEnd().writeTimeSlot();
    const CrConTimeSlotC kept = channel.leftChannelEnd().writeTimeSlot();
    const unsigned held = h8mInUse();
    channel.setUndefRightChannelEnd(7);
    EXPECT_EQ(h8mInUse(), held) << "not returned";
    EXPECT_TRUE(channel.isDefined());
    EXPECT_EQ(channel.leftChannelEnd().writeTimeSlot(), kept);
    EXPECT_FALSE(channel.rightChannelEnd().writeTimeSlot().isDefined());
    EXPECT_TRUE(channel.setRightChannelEnd(7, forgotten)) << "adopted back, as from an endpoint";
    EXPECT_EQ(channel.rightChannelEnd().writeTimeSlot(), forgotten);
    EXPECT_FALSE(channel.setRightChannelEnd(7, forgotten)) << "that end holds one";
    channel.free(7);
    EXPECT_EQ(h8mInUse(), held - 2);
}

TEST_F(Channels, AllocationWithOneFreeSlotLeftFailsAndGivesItBack)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    std::vector<CrConTimeSlotC> taken;
    CrConErrorC result;
    CrConTimeSlotC slot;
    while (admin->getCurrentTSAllocation() < 383 && admin->allocate(result, slot)) taken.push_back(slot);
    ASSERT_EQ(admin->getCurrentTSAllocation(), 383u);
    CrConChannelC channel;
    CrConErrorC failed;
    EXPECT_FALSE(channel.allocate(failed, 3));
    EXPECT_EQ(failed.getError(), CrConErrorC::NoPcmTimeslots);
    EXPECT_FALSE(channel.isDefined());
    EXPECT_EQ(admin->getCurrentTSAllocation(), 383u);
    CrConAdpcmChannelC adpcm;
    for (CrConTimeSlotC const& t : taken) admin->free(t);
    ASSERT_TRUE(admin->allocate(result, slot));
    taken.assign(1, slot);
    while (admin->allocate(result, slot)) taken.push_back(slot);
    CrConErrorC none;
    EXPECT_FALSE(adpcm.allocate(none, 4));
    EXPECT_EQ(unsigned(none.getError()), 32u) << "no ADPCM slot";
    for (CrConTimeSlotC const& t : taken) admin->free(t);
}

TEST_F(Channels, AdpcmChannelHoldsOneSlotInTwoHalves)
{
    const unsigned before = h8mInUse();
    const size_t reportsBefore = reportCount();
    {
        CrConAdpcmChannelC channel(4);
        ASSERT_TRUE(channel.isDefined());
        EXPECT_EQ(h8mInUse(), before + 1);
        const CrConTimeSlotC low = channel.leftChannelEnd().readTimeSlot();
        const CrConTimeSlotC high = channel.leftChannelEnd().writeTimeSlot();
        EXPECT_EQ(low.highway(), high.highway());
        EXPECT_EQ(low.slot(), high.slot());
        EXPECT_EQ(low.nibble(), CrConTimeSlotC::ModeLow);
        EXPECT_EQ(high.nibble(), CrConTimeSlotC::ModeHigh);
        CrConChannelC target;
        channel.move(4, target);
        EXPECT_TRUE(channel.isDefined()) << "an ADPCM channel does not move";
        EXPECT_FALSE(target.isDefined());
        channel.free(4);
        EXPECT_EQ(h8mInUse(), before);
        EXPECT_FALSE(channel.isDefined());
        CrConErrorC result;
        ASSERT_TRUE(channel.allocate(result, 6));
    }
    EXPECT_EQ(h8mInUse(), before) << "destroyed with its slot";
    EXPECT_TRUE(reportsFrom(reportsBefore, 0).empty());
}

TEST_F(Channels, MoveHandsSlotsAndOwnerOver)
{
    CrConErrorC result;
    CrConChannelC from;
    ASSERT_TRUE(from.allocate(result, 11));
    const CrConChannelEndC end = from.leftChannelEnd();
    CrConChannelC to;
    const size_t reportsBefore = reportCount();
    from.move(12, to);
    EXPECT_FALSE(from.isDefined());
    EXPECT_EQ(to.leftChannelEnd().readTimeSlot(), end.readTimeSlot());
    EXPECT_EQ(to.leftChannelEnd().connectionId(), 11u);
    EXPECT_EQ(reportsFrom(reportsBefore, 1), std::vector<PathReportS>{ownerReport(11, 12)});
}

TEST_F(Channels, DectPortsShareTheirH2mSlots)
{
    CrConDectTsAdminC* dect = CrConDectTsAdminC::getInstance();
    const SmPortReferenceC port(42);
    unsigned char highway0 = 255, slot0 = 255, highway1 = 255, slot1 = 255;
    ASSERT_TRUE(dect->allocateDectTs(port, 0, highway0, slot0));
    ASSERT_TRUE(dect->allocateDectTs(port, 1, highway1, slot1));
    EXPECT_EQ(highway0, highway1);
    EXPECT_EQ(slot0, slot1);
    ASSERT_NE(dect->entryOf(port, 0), nullptr);
    EXPECT_EQ(dect->entryOf(port, 0)->useCount, 2);
    dect->free(port, 1);
    EXPECT_EQ(dect->entryOf(port, 0)->useCount, 1);
    EXPECT_FALSE(CrConH2MTimeSlotAdminC::getInstance()->requestTimeslot(highway0, slot0, false)) << "still taken";
    dect->free(port, 0);
    EXPECT_EQ(dect->entryOf(port, 0), nullptr) << "the port's record is gone";
    EXPECT_TRUE(CrConH2MTimeSlotAdminC::getInstance()->requestTimeslot(highway0, slot0, false)) << "given back";
    CrConH2MTimeSlotAdminC::getInstance()->free(highway0, slot0);

    unsigned char highway = 2, slot = 255;
    ASSERT_TRUE(dect->allocateDectTs(port, 3, highway, slot));
    EXPECT_EQ(highway, 2);
    EXPECT_EQ(slot, 0) << "the first free slot of highway 2";
    EXPECT_EQ(dect->entryOf(port, 0)->useCount, 0) << "entry 0 untouched";
    EXPECT_EQ(dect->entryOf(port, 0)->slot, 255);
    dect->free(port, 2);
    EXPECT_EQ(dect->entryOf(port, 3), nullptr);
    dect->free(port, 3);
    EXPECT_EQ(dect->entryOf(port, 3), nullptr) << "a port without a record is ignored";
}

}  // namespace
