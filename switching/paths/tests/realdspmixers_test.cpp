// The mixers' sequences on brol's DSP manager, as the commands the board's
// DSP gets: when each kind sets up and releases its DSP channels with which
// party slots, its tones from the tone bank, a muted party, a conference
// the board has no room for, and an announcement that needs no DSP.

#include "support/realDspMixerTest.h"

#include "support/mixerSteps.h"

#include "CrAcmAnnouncementC.h"
#include "CrAcmCallWaitingC.h"
#include "CrAcmConferenceC.h"
#include "CrAcmIntrusionC.h"
#include "CrConErrorC.h"

#include <functional>
#include <memory>

namespace realdspmixers_test {

const unsigned conn = 0x4712;
// The channel the tone bank's silence or tone reaches a mixer through, and
// the virtual slot it writes into.
const std::string tonePath = "3f 2: 0000 0282 ";
const std::string toneRelease = "3a 2: 0000";
const std::string silence = "2003";

class RealDspMixers : public RealDspMixerTest {
protected:
    bool join(CrAcmC& acm, unsigned char party, CrAceC* ace = nullptr)
    {
        return mixersteps__join(acm, conn, party, ace);
    }
    bool leave(CrAcmC& acm, unsigned char party) { return mixersteps__leave(acm, conn, party); }
    // The words of a party position's slots: the one it listens on, the
    // one it says into.
    static std::string r(unsigned party) { return word(mixersteps__end(conn, party).readTimeSlot()); }
    static std::string w(unsigned party) { return word(mixersteps__end(conn, party).writeTimeSlot()); }
    static std::string tone(CrToneEnum which) { return word(mixersteps__toneSlot(which)); }
};

TEST_F(RealDspMixers, AConferenceSetsUpItsPartiesFromTheSecondOnAndGoesAtTwo)
{
    struct StepS {
        const char* what;
        std::function<bool(CrAcmConferenceC&)> step;
        std::vector<std::string> commands;
        unsigned state;
    };
    const std::vector<StepS> steps = {
        {"first party", [this](CrAcmConferenceC& acm) { return join(acm, 0); }, {}, 0},
        {"second party",
         [this](CrAcmConferenceC& acm) { return join(acm, 1); },
         {tonePath + silence, "3f 0: 0004 0000 0280 0282", "3f 0: 0004 0001 " + r(0) + " " + w(0),
          "3f 0: 0004 0002 " + r(1) + " " + w(1)},
         5},
        {"third party", [this](CrAcmConferenceC& acm) { return join(acm, 2); },
         {"3f 0: 0004 0003 " + r(2) + " " + w(2)}, 5},
        {"the tone",
         [](CrAcmConferenceC& acm) {
             CrConErrorC result;
             return acm.startTone(result);
         },
         {toneRelease, tonePath + tone(CrToneConference)}, 5},
        {"one of three leaves", [this](CrAcmConferenceC& acm) { return leave(acm, 2); }, {"3a 0: 0004 0003"}, 5},
        {"one of two leaves",
         [this](CrAcmConferenceC& acm) { return leave(acm, 1); },
         {toneRelease, tonePath + silence, "3a 0: 0004 0000", "3a 0: 0004 0001", "3a 0: 0004 0002", toneRelease},
         0},
        {"the last leaves", [this](CrAcmConferenceC& acm) { return leave(acm, 0); }, {}, 0},
    };
    CrAcmConferenceC acm;
    for (const StepS& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.step(acm));
        EXPECT_EQ(commands(), s.commands);
        EXPECT_EQ(acm.connState(), s.state);
    }
}

TEST_F(RealDspMixers, AMutedPartySaysSilenceAndAFifthConferenceFindsNoRoom)
{
    {
        CrAcmConferenceC acm;
        acm.setChannelMuted(1);
        ASSERT_TRUE(join(acm, 0) && join(acm, 1));
        const std::vector<std::string> sent = commands();
        ASSERT_EQ(sent.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(sent.begin() + 4, sent.end()),
                  (std::vector<std::string>{"3a 0: 0004 0002", "3f 0: 0004 0002 " + r(1) + " " + silence}));
    }
    commands();

    // The board's DSP has four conferences.
    std::vector<std::unique_ptr<CrAcmConferenceC>> conferences;
    for (unsigned n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        conferences.emplace_back(new CrAcmConferenceC);
        CrAcmConferenceC& acm = *conferences.back();
        CrConErrorC result;
        ASSERT_TRUE(join(acm, 0));
        ASSERT_TRUE(acm.setAccess(result, 1, conn, mixersteps__end(conn, 1), nullptr));
        EXPECT_EQ(acm.connect(result, 1), n <= 4);
        EXPECT_EQ(acm.connState(), n <= 4 ? 5u : 0u);
        if (n == 5) {
            EXPECT_EQ(result.getError(), CrConErrorC::NoConferenceResources);
            EXPECT_TRUE(commands().empty());
        } else {
            EXPECT_EQ(commands().size(), 4u);
        }
    }
}

TEST_F(RealDspMixers, PartyMixersOfCallWaitingAndIntrusion)
{
    struct CaseS {
        const char* what;
        std::function<CrAcmC*()> make;
        unsigned char parties;
        std::vector<std::string> connect;  // at the last party
        unsigned char leaving;
        std::vector<std::string> release;
    };
    auto intrusion = [](bool silent) {
        auto* acm = new CrAcmIntrusionC;
        acm->setSilentIntrusion(silent);
        return acm;
    };
    const std::vector<CaseS> cases = {
        {"call waiting", [] { return new CrAcmCallWaitingC; }, 2,
         {tonePath + silence, "3f 0: 0003 " + r(0) + " " + w(1) + " 0282", toneRelease,
          tonePath + tone(CrToneCallWaiting)},
         0,
         {toneRelease, tonePath + silence, "3a 0: 0003", toneRelease}},
        {"audible intrusion", [&] { return intrusion(false); }, 3,
         {tonePath + silence, "3f 0: 0003 " + r(0) + " " + w(1) + " " + w(2) + " 0282",
          "3f 1: 0003 " + r(2) + " " + w(0) + " " + w(1) + " 0282", toneRelease, tonePath + tone(CrToneIntrusion)},
         2,
         {toneRelease, tonePath + silence, "3a 0: 0003", "3a 1: 0003", toneRelease}},
        {"silent intrusion", [&] { return intrusion(true); }, 3,
         {"3f 0: 0003 " + r(2) + " " + w(0) + " " + w(1)},
         2,
         {"3a 0: 0003", "3a 1: 0003"}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CrAcmC> acm(c.make());
        for (unsigned char party = 0; party + 1 < c.parties; ++party) {
            ASSERT_TRUE(join(*acm, party, endpoint(CrAcsTypeAnalogSubscriber)));
        }
        EXPECT_TRUE(commands().empty()) << "not yet";
        ASSERT_TRUE(join(*acm, c.parties - 1, endpoint(CrAcsTypeAnalogSubscriber)));
        EXPECT_EQ(commands(), c.connect);
        EXPECT_TRUE(leave(*acm, c.leaving));
        EXPECT_EQ(commands(), c.release);
    }
}

TEST_F(RealDspMixers, AnAnnouncementNeedsNoDsp)
{
    CrAcmAnnouncementC acm;
    CrConErrorC result;
    ASSERT_TRUE(acm.setAccess(result, 0, conn, mixersteps__end(conn, 0), endpoint(CrAcsTypeAnalogSubscriber)));
    EXPECT_TRUE(acm.connect(result, 0));
    for (unsigned char party = 1; party <= 60; ++party)
        EXPECT_TRUE(acm.setAccess(result, party, conn, mixersteps__end(conn, party), nullptr)) << int(party);
    EXPECT_FALSE(acm.setAccess(result, 61, conn, mixersteps__end(conn, 61), nullptr)) << "the 62nd";
    EXPECT_FALSE(acm.startTone(result, CrToneConference));
    EXPECT_TRUE(acm.startMuteConnection(0, conn));
    EXPECT_TRUE(acm.stopMuteConnection(0, conn));
    EXPECT_TRUE(acm.resetAccess(result, conn));
    EXPECT_TRUE(commands().empty());
}

}  // namespace
