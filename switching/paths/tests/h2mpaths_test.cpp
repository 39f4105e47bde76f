// The paths that reach an endpoint through its H2M slot: the factory never
// chooses them; between two H2M slots, between an H2M slot and an H8M
// channel, and between an H2M slot and a mixer party, what each asks of the
// endpoints, the DSP and the mixer, and what each does without its mixer.

#include "support/mixerTestSupport.h"

#include "CrAcmAnnouncementC.h"
#include "CrAcmCallWaitingC.h"
#include "CrAcmConferenceC.h"
#include "CrAcmIntrusionC.h"
#include "CrConChannelC.h"
#include "CrConConnPathAcmAnnouncementH2M8Bit.h"
#include "CrConConnPathAcmCallWaitingH2M8Bit.h"
#include "CrConConnPathAcmIntrusionH2M8Bit.h"
#include "CrConConnPathH2MH2M4Bit.h"
#include "CrConConnPathH2MH8M8Bit.h"
#include "CrConConnPathH8MH2M8Bit.h"
#include "CrConErrorC.h"
#include "DspInterfaceRecords.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>

namespace h2mpaths_test {

const unsigned conn = 0x5151;
const std::string undefinedEnd = "end=20817 rd=255/255/0 wr=255/255/0";
using PathP = std::unique_ptr<CrConConnPathC>;

FakeAcePortSettingsS onH2m(int kind, unsigned char highway, unsigned char slot)
{
    FakeAcePortSettingsS settings;
    settings.h2mKind = kind;
    settings.h2mHighway = highway;
    settings.h2mSlot = slot;
    return settings;
}

std::string endText(CrConChannelEndC const& end)
{
    auto slot = [](CrConTimeSlotC const& s) {
        return std::to_string(s.highway()) + "/" + std::to_string(s.slot()) + "/" + std::to_string(s.nibble());
    };
    return "end=" + std::to_string(end.connectionId()) + " rd=" + slot(end.readTimeSlot()) +
           " wr=" + slot(end.writeTimeSlot());
}

class H2mPaths : public MixerTest {
protected:
    // Each endpoint's calls since the last look, only those named (all
    // when none), its id left out.
    std::vector<std::vector<std::string>> callsOf(std::vector<CrAceC*> const& aces,
                                                  std::vector<std::string> const& names = {})
    {
        std::vector<std::vector<std::string>> out(aces.size());
        for (std::string const& line : log(names))
            for (size_t i = 0; i < aces.size(); ++i) {
                const std::string id = std::to_string(aces[i]->id()) + " ";
                if (line.compare(0, id.size(), id) == 0) out[i].push_back(line.substr(id.size()));
            }
        return out;
    }
    std::vector<std::string> notesSince(size_t& seen)
    {
        std::vector<std::string> all = notes(5);
        std::vector<std::string> out(all.begin() + std::min(seen, all.size()), all.end());
        seen = all.size();
        return out;
    }
    std::vector<std::string> switchingNotes()
    {
        settle();
        std::vector<std::string> out;
        for (std::string const& text : traceTexts(0x6E06))
            if (text.find("SimpleConnect") != std::string::npos) out.push_back(text);
        return out;
    }
};

TEST_F(H2mPaths, TheFactoryNeverChoosesThem)
{
    const std::vector<std::type_info const*> h2mClasses = {
        &typeid(CrConConnPathH2MH2M8Bit),           &typeid(CrConConnPathH2MH2M4Bit),
        &typeid(CrConConnPathH2MH8M8Bit),           &typeid(CrConConnPathH8MH2M8Bit),
        &typeid(CrConConnPathAcmAnnouncementH2M8Bit), &typeid(CrConConnPathAcmH2M8Bit),
        &typeid(CrConConnPathAcmCallWaitingH2M8Bit), &typeid(CrConConnPathAcmIntrusionH2M8Bit)};
    auto check = [&](CrConConnPathC* path) {
        ASSERT_NE(path, nullptr);
        for (std::type_info const* h2m : h2mClasses) EXPECT_NE(typeid(*path), *h2m) << h2m->name();
        delete path;
    };
    const CrAcsTypeEnum kinds[] = {CrAcsTypeAnalogTrunk, CrAcsTypeAnalogSubscriber, CrAcsTypeDect, CrAcsTypeIpPhone,
                                   CrAcsTypeIPMediaSwitch};
    for (int h2mKind : {1, 3}) {
        for (CrAcsTypeEnum first : kinds)
            for (CrAcsTypeEnum second : kinds) {
                SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(second) + " h2m " + std::to_string(h2mKind));
                CrConConnPathC* path = nullptr;
                EXPECT_TRUE(CrConConnPathC::evaluatePath(conn, endpoint(first, onH2m(h2mKind, 4, 1)),
                                                         endpoint(second, onH2m(h2mKind, 4, 2)), path));
                check(path);
            }
    }
    CrAcmAnnouncementC announcement;
    CrAcmConferenceC conference;
    CrAcmIntrusionC intrusion;
    CrAcmIntrusionC silent;
    silent.setSilentIntrusion(true);
    CrAcmCallWaitingC callWaiting;
    for (CrAcmC* acm : std::vector<CrAcmC*>{&announcement, &conference, &intrusion, &silent, &callWaiting}) {
        SCOPED_TRACE(acm->getAcsType());
        CrConConnPathC* path = nullptr;
        EXPECT_TRUE(CrConConnPathC::evaluatePath(conn, acm, 1, endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 3)),
                                                 path));
        check(path);
    }
}

TEST_F(H2mPaths, BetweenTwoH2mSlotsSimpleConnectsCopyEachSlotIntoTheOther)
{
    struct CaseS {
        const char* what;
        bool halves;
        int kind1, kind2;
        bool connects;
        std::string send, receive;  // the simple connects' requests
    };
    const std::vector<CaseS> cases = {
        {"whole bytes", false, 1, 2, true, "50 4/10 5/20", "50 5/20 4/10"},
        {"halves, low to high", true, 3, 4, true, "50 4/10:low 5/20:high", "50 5/20:high 4/10:low"},
        {"halves, high to low", true, 4, 3, true, "50 4/10:high 5/20:low", "50 5/20:low 4/10:high"},
        {"no H2M slot", false, 1, 0, false, "", ""},
        {"a DECT-like slot", false, 5, 1, false, "", ""},
        {"kind 6", false, 2, 6, false, "", ""},
        {"a half where a byte is needed", false, 1, 3, false, "", ""},
        {"a byte where halves are needed", true, 3, 1, false, "", ""},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAceC* ace1 = endpoint(CrAcsTypeAnalogSubscriber, onH2m(c.kind1, 4, 10));
        CrAceC* ace2 = endpoint(CrAcsTypeAnalogTrunk, onH2m(c.kind2, 5, 20));
        PathP path(c.halves ? new CrConConnPathH2MH2M4Bit(conn, ace1, ace2)
                            : new CrConConnPathH2MH2M8Bit(conn, ace1, ace2));
        EXPECT_STREQ(path->name(), "H2MH2M8Bit");
        CrConErrorC result;
        ASSERT_TRUE(path->allocate(result));
        EXPECT_EQ(dsp(), (std::vector<std::string>{"49", "49"}));
        log();
        EXPECT_EQ(path->connectSend(result, nullptr, conn), c.connects);
        EXPECT_EQ(path->connectReceive(result, nullptr, conn), c.connects);
        const auto both = callsOf({ace1, ace2}, {"setReadAccess", "setWriteAccess", "connectTxTs", "connectRxTs",
                                                  "setPartnerType"});
        if (!c.connects) {
            EXPECT_TRUE(both[0].empty() && both[1].empty()) << "no access touched";
            EXPECT_TRUE(dsp().empty());
            EXPECT_FALSE(path->txActive() || path->rxActive());
            EXPECT_NE(result.getError(), CrConErrorC::NoError) << "a failure, not a success";
        } else {
            EXPECT_EQ(dsp(), (std::vector<std::string>{c.send, c.receive}));
            // Each party gets the other's kind (the 4-bit path leaves it).
            std::vector<std::string> expect1;
            if (!c.halves) expect1.push_back("setPartnerType type=1");
            expect1.push_back("setWriteAccess conn=5151 connect=1");
            expect1.push_back("connectTxTs " + undefinedEnd);
            if (!c.halves) expect1.push_back("setPartnerType type=1");
            expect1.push_back("setReadAccess conn=5151 connect=1");
            expect1.push_back("connectRxTs " + undefinedEnd);
            EXPECT_EQ(both[0], expect1) << "party 1 writes first, then reads";
            EXPECT_TRUE(path->txConnected() && path->rxConnected());
            EXPECT_TRUE(path->connectSend(result, nullptr, conn)) << "connected: true at once";
            EXPECT_TRUE(dsp().empty());
            unsigned char highway = 0;
            unsigned char slot = 0;
            EXPECT_TRUE(path->getPeerH2MHwTs(ace1, highway, slot));
            EXPECT_EQ(MixerTest::text(CrConTimeSlotC(highway, slot)), "5/20");
            EXPECT_TRUE(path->getPeerH2MHwTs(ace2, highway, slot));
            EXPECT_EQ(MixerTest::text(CrConTimeSlotC(highway, slot)), "4/10");
        }
        path->deallocate(result);
        std::vector<std::string> teardown = dsp();
        EXPECT_EQ(std::count(teardown.begin(), teardown.end(), "1"), c.connects ? 2 : 0) << "disconnected";
        EXPECT_EQ(std::count(teardown.begin(), teardown.end(), "0"), 2) << "released";
        const auto resets = callsOf({ace1, ace2}, {"resetReadAccess", "resetWriteAccess"});
        EXPECT_EQ(resets[0].size() + resets[1].size(), c.connects ? 4u : 0u);
    }
}

TEST_F(H2mPaths, BetweenH2mSlotsAnEndpointsOwnUseStopsAndRestoresADirection)
{
    CrAceC* ace1 = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 10));
    CrAceC* ace2 = endpoint(CrAcsTypeAnalogSubscriber, onH2m(2, 5, 20));
    CrConConnPathH2MH2M8Bit path(conn, ace1, ace2);
    CrConErrorC result;
    ASSERT_TRUE(path.allocate(result) && path.connectTwoWay(result, nullptr, conn));
    dsp();
    struct StepS {
        const char* what;
        std::function<bool()> call;
        bool tx, rx;
        std::vector<std::string> dsp;
    };
    CrConTimeSlotC other(7, 7);
    const std::vector<StepS> steps = {
        {"party 1 stops writing", [&] { return path.removeAceWriteAccess(ace1); }, false, true, {"1"}},
        {"and writes again", [&] { return path.restoreAceWriteAccess(ace1); }, true, true, {"50 4/10 5/20"}},
        {"party 1 stops reading", [&] { return path.removeAceReadAccess(ace1); }, true, false, {"1"}},
        {"and reads again", [&] { return path.restoreAceReadAccess(ace1); }, true, true, {"50 5/20 4/10"}},
        {"party 2 stops reading", [&] { return path.removeAceReadAccess(ace2); }, false, true, {"1"}},
        {"and reads again", [&] { return path.restoreAceReadAccess(ace2); }, true, true, {"50 4/10 5/20"}},
        {"party 1 hears another slot", [&] { return path.setRxTs(ace1, other); }, true, true, {"1", "50 7/7 4/10"}},
        {"party 2 hears another slot", [&] { return path.setRxTs(ace2, other); }, true, true, {"1", "50 7/7 5/20"}},
    };
    for (const StepS& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.call());
        EXPECT_EQ(path.txConnected(), s.tx);
        EXPECT_EQ(path.rxConnected(), s.rx);
        EXPECT_EQ(dsp(), s.dsp);
    }
    CrConDtmfEnum done = CrConDtmfEnum(0);
    log();
    EXPECT_TRUE(path.startDtmfSign(result, done, crDspToneEnum(3), ace1));
    EXPECT_TRUE(path.stopDtmfSign(result, done, ace2));
    const auto both = callsOf({ace1, ace2});
    EXPECT_EQ(both[0], (std::vector<std::string>{"stopDtmfSignToRx"})) << "the sign goes to the other party";
    EXPECT_EQ(both[1], (std::vector<std::string>{"startDtmfSignToRx sign=3"}));

    dspAnswer(CrDspActionConnectSimpleConnect, dspFails);
    size_t seen = 0;
    notesSince(seen);
    EXPECT_FALSE(path.setRxTs(ace1, other));
    EXPECT_EQ(notesSince(seen), (std::vector<std::string>{"Failed to set rx timeslot, simple connect failed"}));
    dspAnswer(CrDspActionConnectSimpleConnect, dspOk);
    path.deallocate(result);
    dsp();
}

TEST_F(H2mPaths, BetweenH2mSlotsFailuresUndoWhatWasDone)
{
    struct CaseS {
        const char* what;
        unsigned dspFailing;  // 0: none
        std::string failing1;  // calls of party 1 that fail
        std::vector<std::string> dsp;
        std::vector<std::string> calls1;
    };
    const std::vector<CaseS> cases = {
        {"simple connect refused", CrDspActionConnectSimpleConnect, "", {"50 4/10 5/20"},
         {"setWriteAccess conn=5151 connect=1", "resetWriteAccess conn=5151"}},
        {"party 1 cannot connect", 0, "connectTxTs", {"50 4/10 5/20", "1"},
         {"setWriteAccess conn=5151 connect=1", "connectTxTs " + undefinedEnd + " failed",
          "resetWriteAccess conn=5151"}},
        {"party 1 refuses the access", 0, "setWriteAccess", {},
         {"setWriteAccess conn=5151 connect=1 failed"}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        FakeAcePortSettingsS settings = onH2m(1, 4, 10);
        settings.failing = c.failing1;
        CrAceC* ace1 = endpoint(CrAcsTypeAnalogSubscriber, settings);
        CrAceC* ace2 = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 5, 20));
        CrConConnPathH2MH2M8Bit path(conn, ace1, ace2);
        CrConErrorC result;
        ASSERT_TRUE(path.allocate(result));
        dsp();
        log();
        if (c.dspFailing != 0) dspAnswer(c.dspFailing, dspFails);
        EXPECT_FALSE(path.connectSend(result, nullptr, conn));
        dspAnswer(CrDspActionConnectSimpleConnect, dspOk);
        EXPECT_EQ(dsp(), c.dsp);
        const auto both = callsOf({ace1, ace2}, {"setWriteAccess", "resetWriteAccess", "connectTxTs",
                                                  "disconnectTxTs", "setReadAccess", "resetReadAccess"});
        EXPECT_EQ(both[0], c.calls1);
        EXPECT_EQ(both[1], (std::vector<std::string>{"setReadAccess conn=5151 connect=1", "resetReadAccess conn=5151"}))
            << "the reader's access goes back too";
        EXPECT_FALSE(path.txActive() || path.txConnected());
        EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
        path.deallocate(result);
        dsp();
    }
    // Without simple connects there is nothing to connect with.
    CrAceC* ace1 = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 10));
    CrAceC* ace2 = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 5, 20));
    CrConConnPathH2MH2M8Bit path(conn, ace1, ace2);
    dspAnswer(CrDspActionAllocSimpleConnect, dspFails);
    CrConErrorC result;
    size_t seen = 0;
    notesSince(seen);
    EXPECT_FALSE(path.allocate(result));
    EXPECT_EQ(notesSince(seen),
              (std::vector<std::string>{"Path H2MH2M8Bit allocate failed, allocSimpleConnect failed"}));
    EXPECT_FALSE(path.connectSend(result, nullptr, conn));
    EXPECT_EQ(notesSince(seen),
              (std::vector<std::string>{"Path H2MH2M8Bit connectSend failed, DSP tx resource not valid"}));
    EXPECT_FALSE(path.connectReceive(result, nullptr, conn));
    EXPECT_TRUE(notesSince(seen).empty());
    dspAnswer(CrDspActionAllocSimpleConnect, dspOk);
}

TEST_F(H2mPaths, BetweenAnH2mSlotAndAnH8mChannel)
{
    struct CaseS {
        const char* what;
        bool h2mLeft;  // CrConConnPathH2MH8M8Bit
        bool ownSlot;  // the H8M party transmits on its own slot
    };
    const std::vector<CaseS> cases = {
        {"H2M to H8M", true, false},
        {"H8M to H2M", false, false},
        {"H2M to H8M, own transmit slot", true, true},
        {"H8M to H2M, own transmit slot", false, true},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        FakeAcePortSettingsS h8mSettings;
        h8mSettings.ownTransmitSlot = c.ownSlot;
        const unsigned before = h8mInUse();
        CrAceC* h2m = endpoint(CrAcsTypeAnalogSubscriber, onH2m(2, 6, 30));
        CrAceC* h8m = endpoint(CrAcsTypeAnalogTrunk, h8mSettings);
        CrConErrorC result;
        std::unique_ptr<CrConConnPathC> owner;
        CrConChannelC* channel = nullptr;
        if (c.h2mLeft) {
            auto* path = new CrConConnPathH2MH8M8Bit(conn, h2m, h8m);
            owner.reset(path);
            ASSERT_TRUE(path->allocate(result));
            channel = path->getConnChannel();
        } else {
            auto* path = new CrConConnPathH8MH2M8Bit(conn, h8m, h2m);
            owner.reset(path);
            ASSERT_TRUE(path->allocate(result));
            channel = path->getConnChannel();
        }
        CrConConnPathC& path = *owner;
        EXPECT_STREQ(path.name(), c.h2mLeft ? "H2MH8M8Bit" : "H8MH2M8Bit");
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(h8mInUse() - before, 2u) << "a new slot for each end, or the own one and one";
        EXPECT_EQ(dsp(), (std::vector<std::string>{"49", "49"}));
        const CrConChannelEndC h2mEnd = c.h2mLeft ? channel->leftChannelEnd() : channel->rightChannelEnd();
        const CrConChannelEndC h8mEnd = c.h2mLeft ? channel->rightChannelEnd() : channel->leftChannelEnd();
        log();
        switchingNotes();
        const size_t notesBefore = switchingNotes().size();
        ASSERT_TRUE(path.connectTwoWay(result, nullptr, conn));
        const auto both = callsOf({h2m, h8m}, {"connectTwoWay"});
        EXPECT_EQ(both[0], (std::vector<std::string>{"connectTwoWay " + endText(h2mEnd)}));
        EXPECT_EQ(both[1], (std::vector<std::string>{"connectTwoWay " + endText(h8mEnd)}));
        const std::string fromChannel = "50 " + MixerTest::text(h2mEnd.readTimeSlot()) + " 6/30";
        const std::string toChannel = "50 6/30 " + MixerTest::text(h2mEnd.writeTimeSlot());
        // The receive simple connect first, then the send one.
        EXPECT_EQ(dsp(), c.h2mLeft ? (std::vector<std::string>{fromChannel, toChannel})
                                   : (std::vector<std::string>{toChannel, fromChannel}));
        std::vector<std::string> noted = switchingNotes();
        noted.erase(noted.begin(), noted.begin() + notesBefore);
        auto hwTs = [](CrConTimeSlotC const& s) {
            return std::to_string(s.highway()) + "." + std::to_string(s.slot());
        };
        const std::string noteIn = " SimpleConnect from H8M hw.ts " + hwTs(h2mEnd.readTimeSlot()) + " to H2M hw.ts 6.30";
        const std::string noteOut = " SimpleConnect from H2M hw.ts 6.30 to H8M hw.ts " + hwTs(h2mEnd.writeTimeSlot());
        EXPECT_EQ(noted, c.h2mLeft ? (std::vector<std::string>{noteIn, noteOut})
                                   : (std::vector<std::string>{noteOut, noteIn}));
        EXPECT_TRUE(path.txConnected() && path.rxConnected());

        // The H8M party stops listening and listens again; only the
        // H8M-to-H2M class notes the disconnect of its send direction.
        CrAceC* h8mReader = h8m;
        EXPECT_TRUE(path.removeAceReadAccess(h8mReader));
        EXPECT_EQ(dsp(), (std::vector<std::string>{"1"}));
        noted = switchingNotes();
        ASSERT_FALSE(noted.empty());
        EXPECT_EQ(noted.back(), c.h2mLeft ? " Disconnect SimpleConnect" : " Disconnect SimpleConnect receive");
        EXPECT_TRUE(path.restoreAceReadAccess(h8mReader));
        EXPECT_EQ(dsp(), (std::vector<std::string>{toChannel}));
        EXPECT_TRUE(calls(h8m, {"connectRxTs"}) == (std::vector<std::string>{"connectRxTs " + endText(h8mEnd)}));

        path.disconnect(result);
        EXPECT_FALSE(path.txConnected() || path.rxConnected() || path.txActive() || path.rxActive());
        EXPECT_EQ(dsp(), (std::vector<std::string>{"1", "1"}));
        path.deallocate(result);
        EXPECT_EQ(dsp(), (std::vector<std::string>{"0", "0"}));
        owner.reset();
        log();
        destroy(h8m);
        EXPECT_EQ(h8mInUse() - before, 0u) << "every slot back, the own one with its endpoint";
    }
}

TEST_F(H2mPaths, BetweenAnH2mSlotAndAnH8mChannelOneWayAndTheH8mPartysOwnSlot)
{
    struct CaseS {
        const char* what;
        bool h2mLeft;
        bool notes;  // the one-way connects send the notes too
    };
    for (const CaseS& c : {CaseS{"H2M to H8M", true, false}, CaseS{"H8M to H2M", false, true}}) {
        SCOPED_TRACE(c.what);
        FakeAcePortSettingsS own;
        own.ownTransmitSlot = true;
        CrAceC* h2m = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 6, 31));
        CrAceC* h8m = endpoint(CrAcsTypeAnalogSubscriber, own);
        PathP path(c.h2mLeft ? static_cast<CrConConnPathC*>(new CrConConnPathH2MH8M8Bit(conn, h2m, h8m))
                             : new CrConConnPathH8MH2M8Bit(conn, h8m, h2m));
        CrConErrorC result;
        ASSERT_TRUE(path->allocate(result));
        dsp();
        const std::vector<std::string> handed = calls(h8m, {"handOverOwnWriteTimeslot"});
        ASSERT_EQ(handed.size(), 1u) << "the own slot is the channel's at once";
        const size_t notesBefore = switchingNotes().size();
        // The direction in which the H8M party transmits.
        const bool h8mSends = !c.h2mLeft;
        auto connect = [&](bool send) {
            return send ? path->connectSend(result, nullptr, conn) : path->connectReceive(result, nullptr, conn);
        };
        auto disconnect = [&](bool send) { send ? path->disconnectSend(result) : path->disconnectReceive(result); };
        ASSERT_TRUE(connect(!h8mSends));
        EXPECT_EQ(calls(h8m, {"setOwnWriteTimeslot"}).size(), 1u)
            << "towards the H8M party alone, its slot goes back to it";
        ASSERT_TRUE(connect(h8mSends));
        EXPECT_EQ(calls(h8m, {"handOverOwnWriteTimeslot"}).size(), 1u) << "and to the channel with its transmission";
        EXPECT_EQ(dsp().size(), 2u);
        EXPECT_EQ(switchingNotes().size() - notesBefore, c.notes ? 2u : 0u);
        disconnect(h8mSends);
        EXPECT_EQ(calls(h8m, {"setOwnWriteTimeslot"}).size(), 1u) << "back with the end of its transmission";
        disconnect(!h8mSends);
        EXPECT_EQ(dsp(), (std::vector<std::string>{"1", "1"}));
        path->deallocate(result);
        dsp();
    }
}

TEST_F(H2mPaths, BetweenAnH2mSlotAndAnH8mChannelDtmfAndReceiveSlot)
{
    struct CaseS {
        const char* what;
        CrAcsTypeEnum h8mKind;
        bool fromH8m;
        std::string h2mCall, h8mCall;
    };
    const std::vector<CaseS> cases = {
        {"from the H2M party", CrAcsTypeAnalogTrunk, false, "", "startDtmfSignToRx sign=4"},
        {"from an H8M trunk", CrAcsTypeAnalogTrunk, true, "", "startDtmfSignToTx sign=4"},
        {"from a DECT handset", CrAcsTypeDect, true, "startDtmfSignToRx sign=4", ""},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAceC* h2m = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 6, 32));
        CrAceC* h8m = endpoint(c.h8mKind);
        CrConConnPathH8MH2M8Bit path(conn, h8m, h2m);
        CrConErrorC result;
        ASSERT_TRUE(path.allocate(result));
        log();
        CrConDtmfEnum done = CrConDtmfEnum(0);
        EXPECT_TRUE(path.startDtmfSign(result, done, crDspToneEnum(4), c.fromH8m ? h8m : h2m));
        const auto both = callsOf({h2m, h8m});
        EXPECT_EQ(both[0], c.h2mCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.h2mCall});
        EXPECT_EQ(both[1], c.h8mCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.h8mCall});
        path.deallocate(result);
        dsp();
    }
    // A new receive slot: the H8M party listens to it directly, the H2M
    // party through its simple connect.
    CrAceC* h2m = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 6, 33));
    CrAceC* h8m = endpoint(CrAcsTypeAnalogTrunk);
    CrConConnPathH2MH8M8Bit path(conn, h2m, h8m);
    CrConErrorC result;
    ASSERT_TRUE(path.allocate(result) && path.connectTwoWay(result, nullptr, conn));
    dsp();
    log();
    CrConTimeSlotC given(2, 9);
    EXPECT_TRUE(path.setRxTs(h8m, given));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(calls(h8m, {"disconnectRxTs", "connectRxTs"}),
              (std::vector<std::string>{"disconnectRxTs", "connectRxTs end=20817 rd=2/9/3 wr=255/255/0"}));
    EXPECT_TRUE(path.setRxTs(h2m, given));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"1", "50 2/9 6/33"})) << "the H2M party hears the given slot";
    path.deallocate(result);
    dsp();
}

// The mixer paths over H2M slots.

struct MixerKindS {
    const char* what;
    std::function<CrAcmC*()> mixer;
    std::function<CrConConnPathC*(unsigned char party, CrAcmC* acm, CrAceC* ace)> path;
};

const std::vector<MixerKindS>& mixerKinds()
{
    static const std::vector<MixerKindS> kinds = {
        {"conference", [] { return new CrAcmConferenceC; },
         [](unsigned char p, CrAcmC* a, CrAceC* e) { return new CrConConnPathAcmH2M8Bit(conn, p, a, e); }},
        {"call waiting", [] { return new CrAcmCallWaitingC; },
         [](unsigned char p, CrAcmC* a, CrAceC* e) { return new CrConConnPathAcmCallWaitingH2M8Bit(conn, p, a, e); }},
        {"intrusion", [] { return new CrAcmIntrusionC; },
         [](unsigned char p, CrAcmC* a, CrAceC* e) { return new CrConConnPathAcmIntrusionH2M8Bit(conn, p, a, e); }},
        {"announcement", [] { return new CrAcmAnnouncementC; },
         [](unsigned char p, CrAcmC* a, CrAceC* e) {
             return new CrConConnPathAcmAnnouncementH2M8Bit(conn, p, a, e);
         }},
    };
    return kinds;
}

TEST_F(H2mPaths, AMixerPathRegistersItsMixerPointerAndLetsTheMixerReachTheH2mSlot)
{
    struct CaseS {
        const char* kind;
        const char* name;
        const char* label;
    };
    const std::vector<CaseS> cases = {
        {"conference", "AcmH2M8Bit", "H2M8Bit"},
        {"call waiting", "AcmH2M8Bit", "H2M8Bit"},
        {"intrusion", "AcmH2M8Bit", "H2M8Bit"},
        {"announcement", "AcmAnnouncementH2M8Bit", "AnnouncementH2M8Bit"},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.kind);
        const MixerKindS& kind = *std::find_if(mixerKinds().begin(), mixerKinds().end(),
                                               [&](MixerKindS const& k) { return std::string(k.what) == c.kind; });
        std::unique_ptr<CrAcmC> acm(kind.mixer());
        const unsigned before = h8mInUse();
        PathP path(kind.path(0, acm.get(), endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 5))));
        EXPECT_STREQ(path->name(), c.name);
        EXPECT_EQ(acm->numOfPtr2Ptr(), 1);
        CrConErrorC result;
        EXPECT_TRUE(path->allocate(result));
        EXPECT_TRUE(path->deallocate(result));
        EXPECT_EQ(h8mInUse(), before) << "no channel";
        EXPECT_TRUE(dsp().empty()) << "no resource of its own";
        path.reset();
        EXPECT_EQ(acm->numOfPtr2Ptr(), 0) << "the path withdraws its holder " << c.label;
    }
    // Two conference parties on H2M slots: the mixer joins their H2M slots.
    CrAcmConferenceC conference;
    CrAceC* aces[2] = {endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 5)),
                       endpoint(CrAcsTypeAnalogSubscriber, onH2m(2, 4, 6))};
    PathP paths[2] = {PathP(new CrConConnPathAcmH2M8Bit(conn, 0, &conference, aces[0])),
                      PathP(new CrConConnPathAcmH2M8Bit(conn, 1, &conference, aces[1]))};
    CrConErrorC result;
    log();
    for (PathP& path : paths) ASSERT_TRUE(path->connectTwoWay(result, nullptr, conn));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"39", "40 4/5 4/5 4/6 4/6"}));
    EXPECT_EQ(calls(aces[1]), (std::vector<std::string>{"setPartnerType type=11", "setReadAccess conn=5151 connect=1",
                                                        "connectRxTs " + undefinedEnd, "setPartnerType type=11",
                                                        "setWriteAccess conn=5151 connect=1",
                                                        "connectTxTs " + undefinedEnd}));
    // The endpoint's own use of its transmission mutes it in the mixer.
    EXPECT_TRUE(paths[1]->removeAceWriteAccess(aces[1]));
    EXPECT_FALSE(paths[1]->rxConnected());
    EXPECT_TRUE(paths[1]->restoreAceWriteAccess(aces[1]));
    EXPECT_TRUE(paths[1]->rxConnected());
    EXPECT_EQ(dsp(), (std::vector<std::string>{"45 4/6 4/6", "46 4/6 4/6"}));
    EXPECT_FALSE(paths[1]->removeAceReadAccess(aces[0])) << "not its endpoint";
    EXPECT_TRUE(paths[1]->removeAceReadAccess(aces[1]));
    EXPECT_FALSE(paths[1]->txConnected());
    for (PathP& path : paths) path->disconnect(result);
    EXPECT_EQ(conference.numOfParties(), 0u);
    EXPECT_FALSE(paths[1]->txActive() || paths[1]->rxActive());
    dsp();
    EXPECT_EQ(calls(aces[1], {"resetReadAccess", "resetWriteAccess"}).size(), 2u)
        << "the read access of a side taken back for its own use goes back too";
}

TEST_F(H2mPaths, AMutedEndpointJoinsTheConferenceMuted)
{
    CrAcmConferenceC conference;
    FakeAcePortSettingsS muted = onH2m(1, 4, 8);
    muted.muted = true;
    CrAceC* aces[2] = {endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 7)), endpoint(CrAcsTypeAnalogSubscriber, muted)};
    PathP paths[2] = {PathP(new CrConConnPathAcmH2M8Bit(conn, 0, &conference, aces[0])),
                      PathP(new CrConConnPathAcmH2M8Bit(conn, 1, &conference, aces[1]))};
    CrConErrorC result;
    for (PathP& path : paths) ASSERT_TRUE(path->connectTwoWay(result, nullptr, conn));
    const std::vector<std::string> requests = dsp();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "45 4/8 4/8"), requests.end())
        << "muted as it is connected";
    EXPECT_FALSE(paths[1]->rxConnected()) << "its transmission is taken back at once";
    EXPECT_TRUE(paths[1]->rxActive());
    for (PathP& path : paths) path->disconnect(result);
    EXPECT_FALSE(paths[1]->rxActive());
    EXPECT_EQ(calls(aces[1], {"resetWriteAccess"}).size(), 1u);
    dsp();
}

TEST_F(H2mPaths, CallWaitingAndIntrusionConnectTheEndpointFirst)
{
    struct CaseS {
        const char* what;
        bool intrusion;
        bool silent;
        unsigned char party;
        std::vector<std::string> calls;  // after the partner type
    };
    const std::string rx = "connectRxTs " + undefinedEnd;
    const std::string tx = "connectTxTs " + undefinedEnd;
    const std::string read = "setReadAccess conn=5151 connect=1";
    const std::string write = "setWriteAccess conn=5151 connect=1";
    const std::vector<CaseS> cases = {
        {"call waiting, called party", false, false, 0, {read, write, rx, tx}},
        {"call waiting, peer", false, false, 1, {read, write, tx}},
        {"intrusion, intrudee", true, false, 0, {read, write, rx, tx}},
        {"intrusion, intruder", true, false, 2, {read, write, tx}},
        {"silent intrusion, intrudee", true, true, 0, {}},
        {"silent intrusion, intruder", true, true, 2, {read, write, tx}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAcmCallWaitingC callWaiting;
        CrAcmIntrusionC intrusion;
        intrusion.setSilentIntrusion(c.silent);
        CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 9));
        PathP path(c.intrusion
                       ? static_cast<CrConConnPathC*>(new CrConConnPathAcmIntrusionH2M8Bit(conn, c.party, &intrusion, ace))
                       : new CrConConnPathAcmCallWaitingH2M8Bit(conn, c.party, &callWaiting, ace));
        CrConErrorC result;
        log();
        ASSERT_TRUE(path->connectTwoWay(result, nullptr, conn));
        std::vector<std::string> got = calls(ace);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), c.intrusion ? "setPartnerType type=12" : "setPartnerType type=14");
        got.erase(got.begin());
        EXPECT_EQ(got, c.calls);
        auto parties = [&] { return c.intrusion ? intrusion.numOfParties() : callWaiting.numOfParties(); };
        EXPECT_EQ(parties(), 1u) << "the mixer has the party";
        if (!c.calls.empty()) {
            EXPECT_TRUE(path->connectTwoWay(result, nullptr, conn)) << "connected: true at once";
        }
        path->disconnect(result);
        // A silent intrudee's path never connected: its party stays with
        // the mixer until the mixer goes.
        EXPECT_EQ(parties(), c.calls.empty() ? 1u : 0u);
        EXPECT_FALSE(path->txActive() || path->rxActive());
        dsp();
    }
}

TEST_F(H2mPaths, TheIntrusionPathGivesTheOtherPartysH2mSlot)
{
    CrAcmIntrusionC intrusion;
    CrAceC* intrudee = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 3, 1));
    CrAceC* peer = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 3, 2));
    CrAceC* intruder = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 3, 3));
    CrAceC* stranger = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 3, 4));
    CrAceC* aces[3] = {intrudee, peer, intruder};
    PathP paths[3];
    CrConErrorC result;
    for (unsigned char party = 0; party < 3; ++party) {
        paths[party].reset(new CrConConnPathAcmIntrusionH2M8Bit(conn, party, &intrusion, aces[party]));
        ASSERT_TRUE(paths[party]->connectTwoWay(result, nullptr, conn));
    }
    struct CaseS {
        const char* what;
        CrAceC* asking;
        bool found;
        std::string slot;
    };
    const std::vector<CaseS> cases = {
        {"the intrudee", intrudee, true, "3/2"},
        {"the peer", peer, true, "3/1"},
        {"the intruder", intruder, false, "255/255"},
        {"a stranger", stranger, false, "255/255"},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char highway = 0;
        unsigned char slot = 0;
        EXPECT_EQ(paths[2]->getPeerH2MHwTs(c.asking, highway, slot), c.found);
        EXPECT_EQ(std::to_string(highway) + "/" + std::to_string(slot), c.slot);
    }
    for (PathP& path : paths) path->disconnect(result);
    dsp();
}

TEST_F(H2mPaths, AnAnnouncementPathRunsOneWayPerParty)
{
    CrAcmAnnouncementC announcement;
    CrAceC* announcer = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 2, 1));
    CrAceC* listener = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 2, 2));
    CrConConnPathAcmAnnouncementH2M8Bit announcerPath(conn, 0, &announcement, announcer);
    CrConConnPathAcmAnnouncementH2M8Bit listenerPath(conn, 1, &announcement, listener);
    CrConErrorC result;
    log();
    ASSERT_TRUE(announcerPath.connectReceive(result, nullptr, conn));
    ASSERT_TRUE(listenerPath.connectSend(result, nullptr, conn));
    const auto both = callsOf({announcer, listener});
    EXPECT_EQ(both[0], (std::vector<std::string>{"setWriteAccess conn=5151 connect=1",
                                                  "connectTxTs " + undefinedEnd}))
        << "no partner type";
    EXPECT_EQ(both[1], (std::vector<std::string>{"setRxTs 2/1/3", "setReadAccess conn=5151 connect=1",
                                                         "connectRxTs " + undefinedEnd}))
        << "the mixer hands it the announcer's H2M slot";
    EXPECT_TRUE(announcerPath.rxConnected() && listenerPath.txConnected());
    struct CaseS {
        const char* what;
        std::function<bool()> call;
        bool result;
    };
    const std::vector<CaseS> cases = {
        {"a listener's transmission is not its path's", [&] { return listenerPath.removeAceWriteAccess(listener); },
         false},
        {"nor is restoring it", [&] { return listenerPath.restoreAceWriteAccess(listener); }, false},
        {"no party's reception is taken back", [&] { return listenerPath.removeAceReadAccess(listener); }, false},
        {"nor given back", [&] { return announcerPath.restoreAceReadAccess(announcer); }, false},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.result);
    }
    EXPECT_TRUE(listenerPath.txConnected());
    log();
    listenerPath.disconnect(result);
    EXPECT_EQ(calls(listener, {"disconnectRxTs", "disconnectTxTs", "resetReadAccess", "resetWriteAccess"}),
              (std::vector<std::string>{"disconnectRxTs", "resetReadAccess conn=5151"}))
        << "a listener only received";
    announcerPath.disconnect(result);
    EXPECT_EQ(calls(announcer, {"disconnectRxTs", "disconnectTxTs", "resetReadAccess", "resetWriteAccess"}),
              (std::vector<std::string>{"disconnectTxTs", "resetWriteAccess conn=5151"}))
        << "the announcer only transmitted";
    dsp();
}

TEST_F(H2mPaths, WithoutItsMixerAMixerPathReportsAndFailsButAllocates)
{
    struct CaseS {
        const char* kind;
        unsigned char party;
        const char* what;
        std::function<bool(CrConConnPathC&, CrAceC*)> call;
        bool result;
        std::vector<std::string> notes;
    };
    CrConErrorC result;
    const std::vector<CaseS> cases = {
        {"conference", 0, "connectSend", [&](CrConConnPathC& p, CrAceC*) { return p.connectSend(result, nullptr, conn); },
         false, {}},
        {"conference", 0, "connectReceive goes on",
         [&](CrConConnPathC& p, CrAceC*) { return p.connectReceive(result, nullptr, conn); }, true,
         {"Path H2M8Bit connectReceive 1 myAcmP == NULL"}},
        {"conference", 0, "removeAceWriteAccess", [](CrConConnPathC& p, CrAceC* a) { return p.removeAceWriteAccess(a); },
         false, {"Path H2M8Bit removeAceWriteAccess 1 myAcmP == NULL"}},
        {"conference", 0, "restoreAceWriteAccess",
         [](CrConConnPathC& p, CrAceC* a) { return p.restoreAceWriteAccess(a); }, false,
         {"Path H2M8Bit restoreAceWriteAccess 1 myAcmP == NULL"}},
        {"call waiting", 0, "connectTwoWay",
         [&](CrConConnPathC& p, CrAceC*) { return p.connectTwoWay(result, nullptr, conn); }, false,
         {"Path CallWaitingH2M8Bit connectTwoWay 1 myAcmP == NULL"}},
        {"intrusion", 0, "connectTwoWay",
         [&](CrConConnPathC& p, CrAceC*) { return p.connectTwoWay(result, nullptr, conn); }, false,
         {"Path IntrusionH2M8Bit connectTwoWay 1 myAcmP == NULL"}},
        {"intrusion", 0, "getPeerH2MHwTs",
         [](CrConConnPathC& p, CrAceC* a) {
             unsigned char highway = 0;
             unsigned char slot = 0;
             return p.getPeerH2MHwTs(a, highway, slot) || highway != 255 || slot != 255;
         },
         false, {"Path IntrusionH2M8Bit getPeerH2MHwTs 1 myAcmP == NULL"}},
        {"announcement", 1, "connectSend",
         [&](CrConConnPathC& p, CrAceC*) { return p.connectSend(result, nullptr, conn); }, false,
         {"Path AnnouncementH2M8Bit connectSend 1 myAcmP == NULL"}},
        {"announcement", 0, "connectReceive",
         [&](CrConConnPathC& p, CrAceC*) { return p.connectReceive(result, nullptr, conn); }, false,
         {"Path AnnouncementH2M8Bit connectReceive 1 myAcmP == NULL"}},
        {"announcement", 0, "removeAceWriteAccess",
         [](CrConConnPathC& p, CrAceC* a) { return p.removeAceWriteAccess(a); }, false,
         {"Path AnnouncementH2M8Bit removeAceWriteAccess 1 myAcmP == NULL"}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.what);
        const MixerKindS& kind = *std::find_if(mixerKinds().begin(), mixerKinds().end(),
                                               [&](MixerKindS const& k) { return std::string(k.what) == c.kind; });
        CrAcmC* acm = kind.mixer();
        CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber, onH2m(1, 4, 11));
        PathP path(kind.path(c.party, acm, ace));
        settle();
        size_t before = reportCount();
        delete acm;
        size_t seen = 0;
        notesSince(seen);
        EXPECT_TRUE(path->allocate(result)) << "allocates all the same";
        std::vector<PathReportS> reports = reportsFrom(before, 2);
        ASSERT_EQ(reports.size(), 2u) << "the mixer's going, then the allocation's check";
        EXPECT_EQ(reports[0].p1, 2u);
        EXPECT_EQ(reports[1].code, 20000u);
        EXPECT_EQ(reports[1].p1, 3u);
        before = reportCount();
        EXPECT_EQ(c.call(*path, ace), c.result);
        reports = reportsFrom(before, 1);
        ASSERT_EQ(reports.size(), 1u) << "'E' 20000 (3, place, 0)";
        EXPECT_EQ(reports[0].severity, 'E');
        EXPECT_EQ(reports[0].code, 20000u);
        EXPECT_EQ(reports[0].p1, 3u);
        EXPECT_EQ(reports[0].p3, 0u);
        EXPECT_EQ(notesSince(seen), c.notes);
        path->disconnect(result);
        log();
    }
}

}  // namespace
