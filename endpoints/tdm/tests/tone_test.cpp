// Cadence tables per country: the loader of the localisation file's tone
// rhythms with its reports and built-in rows, shared tables and their
// removal, the choice of table when a country has none, and the phases of
// a cadence as an object steps through them.

#include "support/tdmFixture.h"

#include "support/oselTestProgram.h"

#include "CrAcsHooks.h"
#include "CrToneC.h"

#include <gtest/gtest.h>

namespace tone_test {

ArVntCountryEnu systemCountry = ArVntCountryEnu(1);
std::string systemName = "CH";

char const* testCountry(ArVntCountryEnu& country)
{
    country = systemCountry;
    return systemName.c_str();
}

struct PhaseS {
    unsigned ms;
    unsigned slot;
};

bool operator==(const PhaseS& a, const PhaseS& b) { return a.ms == b.ms && a.slot == b.slot; }
std::ostream& operator<<(std::ostream& out, const PhaseS& p) { return out << p.ms << "ms@" << p.slot; }

struct ReportS {
    uint32_t p1, p2, p3;
};
bool operator==(const ReportS& a, const ReportS& b) { return a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3; }
std::ostream& operator<<(std::ostream& out, const ReportS& r)
{
    return out << "(" << r.p1 << ", " << r.p2 << ", " << r.p3 << ")";
}

// The phases of one cycle of a tone, read as an object steps through them;
// a steady tone has one phase.
std::vector<PhaseS> cycle(CrToneEnum tone, ArVntCountryEnu country, unsigned phases)
{
    CrToneC cadence;
    cadence.setTone(tone, country);
    std::vector<PhaseS> out;
    for (unsigned i = 0; i < phases; ++i) {
        const CrConTimeSlotC slot = cadence.getTimeslot();
        EXPECT_TRUE(!slot.isDefined() || slot.highway() == 0);
        out.push_back({cadence.getDuration(), slot.isDefined() ? unsigned(slot.slot()) : 255u});
        cadence.incrementPhase();
    }
    return out;
}

class ToneRhythms : public TdmTest {
protected:
    void SetUp() override
    {
        TdmTest::SetUp();
        systemCountry = ArVntCountryEnu(1);
        systemName = "CH";
        cracs__installHooks({testCountry, [] { return CrMusicSourceC(); }, [] { return true; }, [] { return true; },
                             [] { return true; }, [] { return 0u; }});
    }

    // The 20360 reports since from, with their numbers.
    std::vector<ReportS> rhythmReports(size_t from, size_t atLeast)
    {
        oseltest__eventually([&] { return reportsSince(from).size() >= atLeast; });
        std::vector<ReportS> out;
        for (const auto& report : reportsSince(from)) {
            EXPECT_EQ(report.severity, 'E');
            EXPECT_EQ(report.code, 20360);
            out.push_back({report.p1, report.p2, report.p3});
        }
        return out;
    }
};

const std::vector<PhaseS> builtInBusy = {{500, 9}, {500, 3}};

struct ValueCaseS {
    const char* what;
    const char* value;  // of ToneBusy; empty: the key is missing
    std::vector<PhaseS> phases;
    std::vector<ReportS> reports;
};

TEST_F(ToneRhythms, ValuesAreReadOrRefusedWithTheirReportAndTheBuiltInRow)
{
    const std::vector<ValueCaseS> cases = {
        {"a seven-character token is silence", "0 2 1000 ABCDEFG 300 TONE14", {{1000, 3}, {300, 20}}, {}},
        {"number part 15", "0 2 1000 TONE3 300 TONE15", builtInBusy, {{15, 6, 4}}},
        {"phase count 8", "0 8 100 TONE3", builtInBusy, {{8, 6, 2}}},
        {"repeat count not a number", "x 2 100 TONE3 100 SILENCE", builtInBusy, {{0, 6, 1}}},
        {"phase count not a number", "0 y 100 TONE3", builtInBusy, {{1, 6, 1}}},
        {"duration not a number", "0 2 1o0 TONE3", builtInBusy, {{2, 6, 6}}},
        {"slot token of four characters", "0 2 100 TONE", builtInBusy, {{3, 6, 3}}},
        {"number part not a number", "0 2 100 TONEx", builtInBusy, {{3, 6, 5}}},
        {"key missing", "", builtInBusy, {{0, 6, 7}}},
        {"phases the value does not give hold nothing on silence", "0 3 100 TONE0",
         {{100, 6}, {0, 3}, {0, 3}}, {}},
        {"more than 16 tokens",
         "0 7 1 TONE1 2 TONE2 3 TONE3 4 TONE4 5 TONE5 6 TONE6 7 TONE7 8 TONEx junk",
         {{1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 12}, {7, 13}}, {}},
    };
    unsigned country = 100;
    for (const ValueCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "V" + std::to_string(country);
        writeLocalisation(name, localisationWith("ToneBusy", c.value));
        const size_t before = exchange_->reports().size();
        CrToneC::addToneRhythms(ArVntCountryEnu(country), name.c_str());
        EXPECT_EQ(cycle(CrToneBusy, ArVntCountryEnu(country), unsigned(c.phases.size())), c.phases);
        EXPECT_EQ(rhythmReports(before, c.reports.size()), c.reports);
        ++country;
    }
}

TEST_F(ToneRhythms, WithoutAFileEveryRowIsBuiltInAndTheCountryReported)
{
    const size_t before = exchange_->reports().size();
    CrToneC::addToneRhythms(ArVntCountryEnu(120), "NOFILE");
    EXPECT_EQ(rhythmReports(before, 1), (std::vector<ReportS>{{120, 0, 0}}));

    struct RowCaseS {
        CrToneEnum tone;
        std::vector<PhaseS> phases;
    };
    const std::vector<RowCaseS> rows = {
        {CrToneNone, {{0, 3}}},
        {CrToneDial, {{0, 9}}},
        {CrToneRinging, {{1000, 9}, {4000, 3}}},
        {CrToneHandover, {{200, 12}, {500, 3}}},
        {CrTonePaging, {{1000, 9}, {1000, 3}, {1000, 9}, {2000, 3}}},
        {CrToneFacility, {{200, 9}, {200, 12}, {200, 9}, {200, 12}, {1000, 3}}},
        {CrToneConference, {{500, 13}, {15000, 3}}},
        {CrToneCallWaiting, {{200, 11}, {200, 3}, {200, 11}, {9000, 3}}},
        {CrTonePark, {{200, 9}, {200, 3}, {200, 9}, {3400, 3}}},
        {CrToneTrunkHold, {{0, 3}}},
        {CrToneDualToneAlertSigOffHook, {{0, 5}}},
        {CrToneWoxDectSync, {{0, 1}}},
        {CrToneExternalMusic, {{0, 0}}},
        {CrToneInternalMusic, {{0, 2}}},
        {CrToneSingleBeep, {{0, 13}}},
        {CrToneMultiBeep, {{100, 13}, {100, 3}}},
        {CrToneDialMwiCfu, {{0, 9}}},
        {CrToneNumberUnobtainable, {{200, 9}, {200, 3}}},
        {CrToneDialAnalogTrunk, {{0, 11}}},
        {CrToneEnum(30), {{0, 3}}},
    };
    for (const RowCaseS& row : rows)
        EXPECT_EQ(cycle(row.tone, ArVntCountryEnu(120), unsigned(row.phases.size())), row.phases) << row.tone;
}

TEST_F(ToneRhythms, ACadenceRepeatsOrEndsOnItsLastSlot)
{
    writeLocalisation("REP", localisationWith("ToneBusy", "2 2 100 TONE3 200 SILENCE"));
    CrToneC::addToneRhythms(ArVntCountryEnu(121), "REP");
    EXPECT_EQ(cycle(CrToneBusy, ArVntCountryEnu(121), 5),
              (std::vector<PhaseS>{{100, 9}, {200, 3}, {100, 9}, {200, 3}, {0, 255}}));
    EXPECT_EQ(cycle(CrToneRinging, ArVntCountryEnu(121), 5),
              (std::vector<PhaseS>{{1000, 9}, {4000, 3}, {1000, 9}, {4000, 3}, {1000, 9}}));

    CrToneC once;
    once.setTone(CrToneConference, ArVntCountryEnu(121));
    once.setOnce();
    EXPECT_EQ(once.getDuration(), 500u);
    once.incrementPhase();
    EXPECT_EQ(once.getTimeslot(), CrConTimeSlotC(0, 3));
    EXPECT_EQ(once.getDuration(), 15000u);
    once.incrementPhase();
    EXPECT_FALSE(once.getTimeslot().isDefined()) << "ended";
    EXPECT_EQ(once.getDuration(), 0u);
}

TEST_F(ToneRhythms, TablesAreSharedAddedOnceAndRemovedWhenTheLastUserGoes)
{
    writeLocalisation("SHR", localisationWith("ToneBusy", "0 2 111 TONE3 222 SILENCE"));
    CrToneC::addToneRhythms(ArVntCountryEnu(122), "SHR");
    writeLocalisation("SHR", localisationWith("ToneBusy", "0 2 333 TONE3 444 SILENCE"));
    CrToneC::addToneRhythms(ArVntCountryEnu(122), "SHR");
    EXPECT_EQ(cycle(CrToneBusy, ArVntCountryEnu(122), 2), (std::vector<PhaseS>{{111, 9}, {222, 3}}))
        << "the first table stays";

    {
        CrToneC user;
        user.setTone(CrToneBusy, ArVntCountryEnu(122));
        CrToneC::removeToneRhythms(ArVntCountryEnu(122), "SHR");
        EXPECT_NE(CrToneC::findToneRhythms(ArVntCountryEnu(122)), nullptr) << "in use";
        EXPECT_EQ(user.getDuration(), 111u);
    }
    EXPECT_EQ(CrToneC::findToneRhythms(ArVntCountryEnu(122)), nullptr) << "gone with its last user";

    CrToneC::addToneRhythms(ArVntCountryEnu(123), "UNUSED");
    CrToneC::removeToneRhythms(ArVntCountryEnu(123), "UNUSED");
    EXPECT_EQ(CrToneC::findToneRhythms(ArVntCountryEnu(123)), nullptr) << "unused: at once";

    CrToneC::addToneRhythms(systemCountry, systemName.c_str());
    CrToneC::removeToneRhythms(systemCountry, systemName.c_str());
    EXPECT_NE(CrToneC::findToneRhythms(systemCountry), nullptr) << "the system country stays";
}

TEST_F(ToneRhythms, ACountryWithoutTableGetsTheSystemCountrysOrNothing)
{
    writeLocalisation("CH", localisationWith("ToneBusy", "0 2 150 TONE3 250 SILENCE"));
    systemCountry = ArVntCountryEnu(124);
    CrToneC::addToneRhythms(systemCountry, "CH");
    size_t before = exchange_->reports().size();
    EXPECT_EQ(cycle(CrToneBusy, ArVntCountryEnu(125), 2), (std::vector<PhaseS>{{150, 9}, {250, 3}}));
    EXPECT_EQ(rhythmReports(before, 1), (std::vector<ReportS>{{125, 124, 8}}));

    systemCountry = ArVntCountryEnu(126);
    before = exchange_->reports().size();
    EXPECT_EQ(cycle(CrToneBusy, ArVntCountryEnu(125), 1), (std::vector<PhaseS>{{0, 255}})) << "plays nothing";
    EXPECT_EQ(rhythmReports(before, 1), (std::vector<ReportS>{{125, 126, 9}}));
}

TEST_F(ToneRhythms, ANameThatCouldLeaveTheDirectoryNeverReachesAPath)
{
    // Each name would lead to a file with a cadence of its own.
    struct NameCaseS {
        const char* what;
        std::string name;
    };
    const std::vector<NameCaseS> names = {
        {"a way up", "/../evil"},
        {"two dots", ".."},
        {"a control character", std::string("ev\til")},
        {"a line end", std::string("ev\nil")},
    };
    for (const NameCaseS& c : names)
        writeLocalisation(c.name, localisationWith("ToneBusy", "0 2 700 TONE3 700 SILENCE"));
    unsigned country = 130;
    for (const NameCaseS& c : names) {
        SCOPED_TRACE(c.what);
        const size_t before = exchange_->reports().size();
        CrToneC::addToneRhythms(ArVntCountryEnu(country), c.name.c_str());
        EXPECT_EQ(rhythmReports(before, 1), (std::vector<ReportS>{{country, 0, 0}}));
        EXPECT_EQ(cycle(CrToneBusy, ArVntCountryEnu(country), 2), builtInBusy);
        ++country;
    }
}

}  // namespace

namespace tone_test {

TEST_F(ToneRhythms, ATimerOnASteadyRowIsReportedAndStaysOnItsPhase)
{
    writeLocalisation("STD", localisationWith("ToneDial", "0 0 100 TONE3"));
    CrToneC::addToneRhythms(ArVntCountryEnu(140), "STD");
    CrToneC steady;
    steady.setTone(CrToneDial, ArVntCountryEnu(140));
    const size_t before = exchange_->reports().size();
    steady.incrementPhase();
    EXPECT_EQ(steady.getTimeslot(), CrConTimeSlotC(0, 9));
    EXPECT_EQ(steady.getDuration(), 100u);
    ASSERT_TRUE(oseltest__eventually([&] { return reportsSince(before).size() == 1; }));
    const auto report = reportsSince(before).front();
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.code, 20218);
    EXPECT_EQ(report.p1, 2u) << "the row";
}

}  // namespace
