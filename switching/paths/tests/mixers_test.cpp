// The mixers on the DSP through the stand-in DSP manager: when each kind
// takes, grows and gives up its DSP resource and with which slots, its
// tone, its failures, and the registry of the paths' mixer pointers.

#include "support/mixerSteps.h"
#include "support/mixerTestSupport.h"

#include "CrAcmAnnouncementC.h"
#include "CrAcmCallWaitingC.h"
#include "CrAcmConferenceC.h"
#include "CrAcmIntrusionC.h"
#include "CrConErrorC.h"
#include "testwait.h"

#include <algorithm>

namespace mixers_test {

const unsigned conn = 0x4711;
const uint32_t acmNote = 7;

CrConChannelEndC endOf(unsigned party) { return mixersteps__end(conn, party); }

class Mixers : public MixerTest {
protected:
    // True once an ACM error note says the text: its trace comes through a
    // peer, later on a loaded machine.
    bool noted(std::string const& text)
    {
        return testwait__until(
            [&] {
                std::vector<std::string> const all = notes(acmNote);
                return std::find(all.begin(), all.end(), text) != all.end();
            },
            30000);
    }
    bool join(CrAcmC& acm, unsigned char party, CrAceC* ace = nullptr)
    {
        return mixersteps__join(acm, conn, party, ace);
    }
    bool leave(CrAcmC& acm, unsigned char party) { return mixersteps__leave(acm, conn, party); }
};

TEST_F(Mixers, ConferenceStartsAtTheSecondPartyGrowsAndEndsAtTwo)
{
    struct StepS {
        const char* what;
        bool joins;
        unsigned char party;
        std::vector<std::string> requests;
        unsigned state;
    };
    const std::string tone = text(toneSlot(CrToneConference));
    const std::vector<StepS> steps = {
        {"first party", true, 0, {}, 0},
        {"second party", true, 1, {"39", "40 2/20 2/10 2/21 2/11"}, 5},
        {"third party", true, 2, {"41 2/22 2/12"}, 5},
        {"one of three leaves", false, 2, {"42 2/22 2/12"}, 5},
        {"one of two leaves", false, 1, {"1", "0"}, 0},
        {"the last leaves", false, 0, {}, 0},
    };
    CrAcmConferenceC acm;
    EXPECT_EQ(acm.getAcsType(), CrAcsTypeConference);
    for (const StepS& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.joins ? join(acm, s.party) : leave(acm, s.party));
        EXPECT_EQ(dsp(), s.requests);
        EXPECT_EQ(acm.connState(), s.state);
    }
    EXPECT_EQ(acm.numOfParties(), 0u);
    EXPECT_EQ(acm.ownerConnId(), conn) << "only the reset of all parties gives the mixer up";

    // The tone of a running conference, and what a deletion releases.
    ASSERT_TRUE(join(acm, 0) && join(acm, 1));
    dsp();
    CrConErrorC result;
    EXPECT_TRUE(acm.startTone(result));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"43 " + tone}));
    EXPECT_TRUE(acm.resetAccess(result, conn));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"44", "1", "0"}));
    EXPECT_EQ(acm.ownerConnId(), 0u);
    EXPECT_EQ(acm.numOfParties(), 0u);
}

TEST_F(Mixers, AConferenceCountsOnlyThePartiesItHoldsAndRefusesAPositionItHasNot)
{
    CrAcmConferenceC acm;
    for (unsigned char party = 0; party < 4; ++party) ASSERT_TRUE(join(acm, party));
    ASSERT_TRUE(leave(acm, 3));
    dsp();
    struct {
        const char* what;
        unsigned char party;
    } const resets[] = {{"the position that left, again", 3}, {"a position never held", 5}};
    for (const auto& r : resets) {
        SCOPED_TRACE(r.what);
        CrConErrorC result;
        EXPECT_TRUE(acm.resetAccess(result, r.party, conn));
        EXPECT_EQ(acm.numOfParties(), 3u);
    }
    for (unsigned char party : {6, 200}) {
        SCOPED_TRACE(int(party));
        CrConErrorC result;
        EXPECT_FALSE(acm.removeParty(result, party));
        EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
        EXPECT_EQ(result.getConnId(), conn);
        EXPECT_TRUE(dsp().empty());
    }
    EXPECT_TRUE(noted(" Failed to remove party from Conference ACM, Invalid channel, channel 6"));

    // One of three leaves: the other two stay in conference.
    EXPECT_TRUE(leave(acm, 2));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"42 2/22 2/12"}));
    EXPECT_EQ(acm.connState(), 5u);
    EXPECT_EQ(acm.numOfParties(), 2u);
}

TEST_F(Mixers, ConferenceRefusalsAndMutedParties)
{
    struct CaseS {
        const char* what;
        unsigned refused;  // the action the manager fails, 0 for none
        bool muteSecond;
        std::vector<std::string> requests;
        bool connected;
        CrConErrorC::SwitchingError error;
        std::vector<PathReportS> reports;
    };
    const std::vector<CaseS> cases = {
        {"muted before it arrives", 0, true, {"39", "40 2/20 2/10 2/21 2/11", "45 2/21 2/11"}, true,
         CrConErrorC::NoError, {}},
        {"connect refused", 40, false, {"39", "40 2/20 2/10 2/21 2/11", "0"}, false, CrConErrorC::InternalError,
         {{'E', 20178, 0, 0, 0}}},
        {"no conference to take", 39, false, {"39"}, false, CrConErrorC::NoConferenceResources, {}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        dsp();
        dspAnswer(c.refused == 0 ? 39 : c.refused, c.refused == 0 ? dspOk : dspFails);
        CrAcmConferenceC acm;
        if (c.muteSecond) acm.setChannelMuted(1);
        const size_t before = reportCount();
        CrConErrorC result;
        ASSERT_TRUE(join(acm, 0));
        ASSERT_TRUE(acm.setAccess(result, 1, conn, endOf(1), nullptr));
        EXPECT_EQ(acm.connect(result, 1), c.connected);
        EXPECT_EQ(dsp(), c.requests);
        EXPECT_EQ(result.getError(), c.error);
        if (!c.connected) {
            EXPECT_EQ(result.getConnId(), conn);
        }
        EXPECT_EQ(reportsFrom(before, c.reports.size()), c.reports);
        EXPECT_EQ(acm.connState(), c.connected ? 5u : 0u);
        dspAnswer(c.refused, dspOk);
    }
    dsp();

    // Positions and owners that setAccess refuses, with the caller's id.
    CrAcmConferenceC acm;
    CrConErrorC result;
    EXPECT_FALSE(acm.setAccess(result, 6, conn, endOf(0), nullptr));
    EXPECT_EQ(result.getConnId(), conn);
    EXPECT_TRUE(acm.setAccess(result, 0, conn, endOf(0), nullptr));
    EXPECT_TRUE(acm.setAccess(result, 0, conn, endOf(0), nullptr));
    EXPECT_EQ(acm.numOfParties(), 1u) << "the same position counts once";
    CrConErrorC other;
    EXPECT_FALSE(acm.setAccess(other, 1, 99, endOf(1), nullptr));
    EXPECT_EQ(other.getError(), CrConErrorC::InternalError);
    EXPECT_EQ(other.getConnId(), 99u);
    EXPECT_TRUE(noted(" Failed to set access for Conference ACM, Invalid ConnId"));

    // A party above the count after a gap is freed with the rest, so it
    // counts again when it comes back.
    ASSERT_TRUE(acm.setAccess(result, 3, conn, endOf(3), nullptr));
    ASSERT_TRUE(acm.resetAccess(result, 0, conn));
    EXPECT_TRUE(acm.resetAccess(result, conn));
    EXPECT_EQ(acm.numOfParties(), 0u);
    ASSERT_TRUE(acm.setAccess(result, 3, conn, endOf(3), nullptr));
    EXPECT_EQ(acm.numOfParties(), 1u);
}

TEST_F(Mixers, CallWaitingFeedsThePeerDirectlyAndPlaysItsTone)
{
    CrAceC* called = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* peer = endpoint(CrAcsTypeAnalogSubscriber);
    CrAcmCallWaitingC acm;
    EXPECT_EQ(acm.getAcsType(), CrAcsTypeCallWaiting);
    ASSERT_TRUE(join(acm, 0, called));
    EXPECT_TRUE(dsp().empty());
    log();
    ASSERT_TRUE(join(acm, 1, peer));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"31", "32 2/21 2/10", "33 " + text(toneSlot(CrToneCallWaiting))}));
    EXPECT_EQ(log({"setRxTs"}), (std::vector<std::string>{std::to_string(peer->id()) + " setRxTs 2/20/3"}));
    EXPECT_EQ(acm.connState(), 6u);

    CrConErrorC result;
    EXPECT_FALSE(acm.connect(result, 1));
    EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
    EXPECT_TRUE(noted(" Failed to connect CallWaiting ACM, already connected, State 6"));
    CrConErrorC refused;
    EXPECT_FALSE(acm.resetAccess(refused, 99)) << "not while connected for another connection";
    EXPECT_EQ(refused.getConnId(), 99u);

    // The first party that leaves ends the whole mixer.
    EXPECT_TRUE(leave(acm, 0));
    EXPECT_EQ(dsp(), (std::vector<std::string>{"34", "1", "0"}));
    EXPECT_EQ(acm.connState(), 0u);
    EXPECT_EQ(acm.numOfParties(), 0u);

    // While idle a reset for another connection still frees every position.
    ASSERT_TRUE(acm.setAccess(result, 0, conn, endOf(0), called));
    EXPECT_TRUE(acm.resetAccess(result, 99));
    EXPECT_EQ(acm.numOfParties(), 0u);
    EXPECT_EQ(acm.ownerConnId(), 0u);
}

TEST_F(Mixers, IntrusionStartsAtTheThirdPartyAudibleOrSilent)
{
    struct CaseS {
        bool silent;
        CrAcsTypeEnum type;
        std::vector<std::string> requests;
        bool peerFed;
        std::vector<std::string> release;
    };
    const std::string tone = text(toneSlot(CrToneIntrusion));
    const std::vector<CaseS> cases = {
        {false, CrAcsTypeIntrusion, {"35", "36 2/20 2/10 2/21 2/22 2/12 silent=0", "37 " + tone}, true,
         {"38", "1", "0"}},
        {true, CrAcsTypeSilentIntrusion, {"35", "36 2/20 2/10 2/21 2/22 2/12 silent=1"}, false, {"1", "0"}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.silent ? "silent" : "audible");
        CrAceC* aces[3] = {endpoint(CrAcsTypeAnalogSubscriber), endpoint(CrAcsTypeAnalogSubscriber),
                           endpoint(CrAcsTypeAnalogSubscriber)};
        CrAcmIntrusionC acm;
        EXPECT_EQ(acm.getAcsType(), CrAcsTypeIntrusion);
        acm.setSilentIntrusion(c.silent);
        EXPECT_EQ(acm.getAcsType(), c.type);
        ASSERT_TRUE(join(acm, 0, aces[0]) && join(acm, 1, aces[1]));
        EXPECT_TRUE(dsp().empty()) << "two parties are not an intrusion yet";
        log();
        ASSERT_TRUE(join(acm, 2, aces[2]));
        EXPECT_EQ(dsp(), c.requests);
        EXPECT_EQ(log({"setRxTs"}).size(), c.peerFed ? 1u : 0u);
        EXPECT_EQ(acm.connState(), 7u);
        EXPECT_EQ(acm.getAcePointer(CrConIntrusionIntruder), aces[2]);
        EXPECT_EQ(acm.getAcePointer(CrConConnIntrusionPartyEnum(3)), nullptr);
        EXPECT_TRUE(leave(acm, 2));
        EXPECT_EQ(dsp(), c.release);
    }
}

TEST_F(Mixers, AnnouncementTakesSixtyOneParties)
{
    CrAceC* announcer = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* listener = endpoint(CrAcsTypeAnalogSubscriber);
    CrAcmAnnouncementC acm;
    EXPECT_EQ(acm.getAcsType(), CrAcsTypeAnnouncement);
    CrConErrorC result;
    const size_t before = reportCount();
    ASSERT_TRUE(acm.setAccess(result, 3, conn, endOf(3), listener));
    EXPECT_FALSE(acm.connect(result, 3)) << "a listener before the announcer";
    EXPECT_EQ(reportsFrom(before, 1), (std::vector<PathReportS>{{'E', 20179, 3, 0, 0}}));
    EXPECT_FALSE(acm.connect(result, 4));
    EXPECT_TRUE(noted("Failed to connect to Announcement ACM, invalid announcer channel"));

    ASSERT_TRUE(acm.setAccess(result, 0, conn, endOf(0), announcer));
    log();
    EXPECT_TRUE(acm.connect(result, 0));
    EXPECT_TRUE(acm.connect(result, 3));
    EXPECT_EQ(log({"setRxTs"}), (std::vector<std::string>{std::to_string(listener->id()) + " setRxTs 2/20/3"}));
    EXPECT_FALSE(acm.connect(result, 4)) << "a free position";
    EXPECT_TRUE(noted("Failed to connect to Announcement ACM, invalid announced channel"));

    for (unsigned char party = 1; party <= 60; ++party)
        EXPECT_TRUE(acm.setAccess(result, party, conn, endOf(party), nullptr)) << int(party);
    EXPECT_EQ(acm.numOfParties(), 61u);
    EXPECT_FALSE(acm.setAccess(result, 61, conn, endOf(61), nullptr));
    EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
    EXPECT_TRUE(noted("Failed to add party to Announcement ACM, max. number of parties exceeded"));
    EXPECT_TRUE(dsp().empty()) << "an announcement takes no DSP resource";
}

TEST_F(Mixers, AnnouncementRefusesTonesAndMutesOnlyTheAnnouncer)
{
    CrAcmAnnouncementC acm;
    const CrConTimeSlotC slot(0, 5);
    struct ToneS {
        const char* what;
        std::function<bool(CrConErrorC&)> call;
    };
    const std::vector<ToneS> tones = {
        {"start", [&](CrConErrorC& r) { return acm.startTone(r, CrToneConference); }},
        {"connect", [&](CrConErrorC& r) { return acm.connectTone(r, slot, crDspAttenuationEnum(0)); }},
        {"change", [&](CrConErrorC& r) { return acm.changeTone(r, slot, crDspAttenuationEnum(0)); }},
        {"disconnect", [&](CrConErrorC& r) { return acm.disconnectTone(r); }},
    };
    for (const ToneS& t : tones) {
        CrConErrorC result;
        EXPECT_FALSE(t.call(result)) << t.what;
        EXPECT_EQ(result.getError(), CrConErrorC::NotAllowedForConnType) << t.what;
    }
    EXPECT_FALSE(acm.startMuteConnection(1, conn));
    EXPECT_TRUE(noted("Failed to mute announcement, invalid channel 1"));
    EXPECT_TRUE(acm.startMuteConnection(0, conn));
    EXPECT_TRUE(acm.stopMuteConnection(0, conn));
    EXPECT_TRUE(dsp().empty());
}

TEST_F(Mixers, RegistryGrowsByFourAndNullsWhatIsLeft)
{
    auto* acm = new CrAcmConferenceC;
    EXPECT_EQ(acm->sizeOfPtr2Ptr(), 4);
    void* holders[5];
    std::fill(std::begin(holders), std::end(holders), acm);
    for (void*& holder : holders) acm->setPtr2Ptr1("test", &holder);
    EXPECT_EQ(acm->sizeOfPtr2Ptr(), 8);
    EXPECT_EQ(acm->numOfPtr2Ptr(), 5);
    EXPECT_EQ(acm->ptr2Ptr()[4], &holders[4]);

    struct BadS {
        const char* what;
        bool set;
        void** holder;
        PathReportS report;
    };
    void* empty = nullptr;
    const std::vector<BadS> bad = {
        {"null holder", true, nullptr, {'E', 20000, 2, 199, 0}},
        {"holder of a null pointer", true, &empty, {'E', 20000, 2, 233, 0}},
        {"null holder withdrawn", false, nullptr, {'E', 20000, 2, 272, 0}},
    };
    for (const BadS& b : bad) {
        const size_t before = reportCount();
        if (b.set)
            acm->setPtr2Ptr1("test", b.holder);
        else
            acm->clrPtr2Ptr1("test", b.holder);
        EXPECT_EQ(reportsFrom(before, 1), (std::vector<PathReportS>{b.report})) << b.what;
        EXPECT_EQ(acm->numOfPtr2Ptr(), 5) << b.what;
    }

    acm->clrPtr2Ptr1("test", &holders[1]);
    EXPECT_EQ(holders[1], nullptr);
    holders[1] = acm;
    acm->setPtr2Ptr1("test", &holders[1]);
    EXPECT_EQ(acm->ptr2Ptr()[1], &holders[1]) << "the lowest free entry is reused";
    for (int i = 0; i < 3; ++i) acm->clrPtr2Ptr1("test", &holders[i]);

    const size_t before = reportCount();
    delete acm;
    EXPECT_EQ(reportsFrom(before, 2),
              (std::vector<PathReportS>{{'E', 20000, 2, 159, 8}, {'E', 20000, 2, 159, 8}}));
    EXPECT_EQ(holders[3], nullptr);
    EXPECT_EQ(holders[4], nullptr);
}

}  // namespace
