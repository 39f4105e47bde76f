#include "DateTimeC.h"

#include "ArLibClockHook.h"
#include "ConstStr.h"
#include "HeapStr.h"
#include "support/ArReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace DateTimeC_test {

struct CalendarCase {
    unsigned short y;
    unsigned char m, d, h;
    unsigned int hours;
};

// Reference dates, a leap day and the hours on both sides of the default
// date, where the date walk changes its starting point.
CalendarCase const calendarCases[] = {
    {1, 1, 1, 0, 24},
    {1, 12, 31, 23, 24 + 364 * 24 + 23},
    {2000, 1, 1, 0, 17522880},
    {1999, 12, 31, 23, 17522879},
    {2000, 2, 29, 5, 17522880 + 59 * 24 + 5},
    {2000, 12, 31, 0, 17522880 + 365 * 24},
    {2001, 1, 1, 0, 17522880 + 366 * 24},
    {1900, 3, 1, 0, 17522880 - 36524 * 24 + 59 * 24},
    {2024, 2, 29, 12, 17522880 + (24 * 365 + 6) * 24 + 59 * 24 + 12},
};

TEST(DateTimeC, CalendarDatesGiveTheirHoursAndBack)
{
    for (CalendarCase const& c : calendarCases) {
        DateTimeC const value(c.y, c.m, c.d, c.h, 0, 0, 0);
        EXPECT_EQ(value.getInternalHours(), c.hours) << c.y << "-" << +c.m << "-" << +c.d;
        unsigned short y;
        unsigned char m, d;
        DateTimeC(c.hours, 0).getDate(y, m, d);
        EXPECT_EQ(y, c.y) << c.hours;
        EXPECT_EQ(m, c.m) << c.hours;
        EXPECT_EQ(d, c.d) << c.hours;
        EXPECT_EQ(value.getHour(), c.h);
    }
}

TEST(DateTimeC, DefaultIsTheStartOf2000)
{
    DateTimeC value;
    EXPECT_TRUE(value.isDefault());
    EXPECT_EQ(value, DateTimeC::DefaultDateTime);
    EXPECT_EQ(value.getInternalHours(), 17522880u);
    value.setInternalMicroSeconds(1);
    EXPECT_FALSE(value.isDefault());
    value.setDefault();
    EXPECT_TRUE(value.isDefault());
}

struct ValidityCase {
    unsigned short y;
    unsigned char m, d, h, mi, s;
    unsigned int us;
    bool valid;
};

ValidityCase const validityCases[] = {
    {2024, 2, 29, 0, 0, 0, 0, true},   {2023, 2, 29, 0, 0, 0, 0, false},
    {1900, 2, 29, 0, 0, 0, 0, false},  {2000, 2, 29, 0, 0, 0, 0, true},
    {2023, 4, 31, 0, 0, 0, 0, false},  {2023, 12, 31, 23, 59, 59, 999999, true},
    {2023, 0, 1, 0, 0, 0, 0, false},   {2023, 13, 1, 0, 0, 0, 0, false},
    {2023, 1, 0, 0, 0, 0, 0, false},   {2023, 1, 1, 24, 0, 0, 0, false},
    {2023, 1, 1, 0, 60, 0, 0, false},  {2023, 1, 1, 0, 0, 60, 0, false},
    {2023, 1, 1, 0, 0, 0, 1000000, false},
};

TEST(DateTimeC, FieldValidityAndInvalidFieldsGiveZero)
{
    for (ValidityCase const& c : validityCases) {
        EXPECT_EQ(DateTimeC::isValid(c.y, c.m, c.d, c.h, c.mi, c.s, c.us), c.valid)
            << c.y << "-" << +c.m << "-" << +c.d << " " << +c.h << ":" << +c.mi << ":" << +c.s << "." << c.us;
        DateTimeC const value(c.y, c.m, c.d, c.h, c.mi, c.s, c.us);
        if (!c.valid) {
            EXPECT_EQ(value.getInternalHours(), 0u);
            EXPECT_EQ(value.getInternalMicroSeconds(), 0u);
        }
    }
    EXPECT_EQ(DateTimeC::numberOfDays(2024), 366);
    EXPECT_EQ(DateTimeC::numberOfDays(2100), 365);
}

TEST(DateTimeC, FieldsReadBack)
{
    DateTimeC const value(2024, 3, 5, 13, 7, 9, 12345);
    EXPECT_EQ(value.getYear(), 2024);
    EXPECT_EQ(value.getMonth(), 3);
    EXPECT_EQ(value.getDay(), 5);
    EXPECT_EQ(value.getHour(), 13);
    EXPECT_EQ(value.getMinute(), 7);
    EXPECT_EQ(value.getSecond(), 9);
    EXPECT_EQ(value.getMilliSec(), 12);
    EXPECT_EQ(value.getMicroSec(), 345);
}

TEST(DateTimeC, SumsCarryOverTheHour)
{
    DateTimeC const before(2024, 3, 5, 0, 59, 59, 999999);
    EXPECT_EQ(before + DateTimeC(0u, 1u), DateTimeC(2024, 3, 5, 1, 0, 0, 0));

    // Both near an hour: the 32-bit sum would wrap.
    DateTimeC big(7u, 3599999999u);
    big += DateTimeC(1u, 3599999999u);
    EXPECT_EQ(big.getInternalHours(), 9u);
    EXPECT_EQ(big.getInternalMicroSeconds(), 3599999998u);

    DateTimeC const raw(5u, 3600000001u);
    EXPECT_EQ(raw.getInternalHours(), 6u);
    EXPECT_EQ(raw.getInternalMicroSeconds(), 1u);
}

TEST(DateTimeC, DurationsSplitBack)
{
    DateTimeC const delta = DateTimeC::DateTimeCDelta(3, 4, 5, 6, 7008);
    EXPECT_EQ(delta.getInternalHours(), 76u);
    unsigned int days;
    unsigned char h, mi, s;
    unsigned short ms, us;
    delta.getDateDelta(days, h, mi, s, ms, us);
    EXPECT_EQ(days, 3u);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(mi, 5);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(ms, 7);
    EXPECT_EQ(us, 8);

    // 255 minutes do not fit in the microseconds of one hour.
    DateTimeC const long_ = DateTimeC::DateTimeCDelta(0, 0, 255, 0, 0);
    EXPECT_EQ(long_.getInternalHours(), 4u);
    EXPECT_EQ(long_.getMinute(), 15);
}

TEST(DateTimeC, SubtractionBorrowsAndReportsALaterRightOperand)
{
    ArReportRecorder recorder;
    DateTimeC const difference = DateTimeC(5u, 100u) - DateTimeC(3u, 200u);
    EXPECT_EQ(difference.getInternalHours(), 1u);
    EXPECT_EQ(difference.getInternalMicroSeconds(), 3599999900u);
    EXPECT_TRUE(recorder.reports().empty());

    DateTimeC const ten(2024, 3, 5, 10, 0, 0, 0);
    DateTimeC const eleven(2024, 3, 5, 11, 0, 0, 0);
    DateTimeC const negative = ten - eleven;
    EXPECT_EQ(negative, DateTimeC(1u, 0u));
    recorder.expectOnly({'W', 28, 0, 1, eleven.getInternalHours(), 0, 0xFFFF, false});

    // Within the same hour the report carries the microseconds.
    recorder.clear();
    DateTimeC const small = DateTimeC(0u, 1000u) - DateTimeC(0u, 5000u);
    EXPECT_EQ(small, DateTimeC(0u, 4000u));
    recorder.expectOnly({'W', 28, 0, 4000, 5000, 0, 0xFFFF, false});
}

TEST(DateTimeC, ComparesByHoursThenMicroseconds)
{
    DateTimeC const a(10u, 5u), b(10u, 6u), c(11u, 0u);
    EXPECT_TRUE(a < b && b < c && a <= a && c > b && c >= c && a != b);
    EXPECT_FALSE(b < a || c <= b || a > b || a == b);
}

struct TotalCase {
    unsigned int hours, us;
    bool inSec;
    unsigned int sec;
    bool inMs;
    unsigned int ms;
};

// Limits of the two totals, and invalid microseconds whose 32-bit sums
// would wrap past the checks.
TotalCase const totalCases[] = {
    {1193, 167295999, true, 4294967, true, 4294967295u},
    {1193, 167296000, true, 4294967, false, 0},
    {1192, 4294967295u, true, 4295494, false, 0},
    {1193046, 1295999999, true, 4294966895u, false, 0},
    {1193046, 3599999999u, false, 7, false, 0},
    {71582789, 0, false, 7, false, 0},
};

TEST(DateTimeC, TotalsInSecondsAndMillisecondsStopAt32Bits)
{
    for (TotalCase const& c : totalCases) {
        DateTimeC value;
        value.setInternalHours(c.hours);
        value.setInternalMicroSeconds(c.us);
        unsigned int sec = 7;
        EXPECT_EQ(value.getAllInSec(sec), c.inSec) << c.hours << " " << c.us;
        EXPECT_EQ(sec, c.sec) << c.hours << " " << c.us;
        unsigned int ms = 7;
        EXPECT_EQ(value.getAllInMilliSec(ms), c.inMs) << c.hours << " " << c.us;
        EXPECT_EQ(ms, c.ms) << c.hours << " " << c.us;
        EXPECT_EQ(value.getCompleteDateTimeInMilliSec(), c.hours * 3600000ull + c.us / 1000);
    }
}

TEST(DateTimeC, ExternalFormIsHoursThenMicroseconds)
{
    DateTimeC const value(0x01020304u, 0x0A0B0C0Du);
    unsigned char bytes[8];
    value.toAddr(bytes);
    unsigned int hours, us;
    std::memcpy(&hours, bytes, 4);
    std::memcpy(&us, bytes + 4, 4);
    EXPECT_EQ(hours, 0x01020304u);
    EXPECT_EQ(us, 0x0A0B0C0Du);
    EXPECT_EQ(DateTimeC(static_cast<void const*>(bytes)), value);
}

void fixedNow(SysDateTimeRec* now)
{
    *now = SysDateTimeRec{2024, 3, 5, 13, 7, 9, 0, 456};
}

TEST(DateTimeC, NowComesFromTheClockHookInWholeSeconds)
{
    arLibSetGetDateTimeHook(&fixedNow);
    DateTimeC value;
    value.setToNow();
    arLibSetGetDateTimeHook(nullptr);
    EXPECT_EQ(value, DateTimeC(2024, 3, 5, 13, 7, 9, 0));

    SysDateTimeRec rec{};
    value.getDateTime(rec);
    EXPECT_EQ(rec.year, 2024);
    EXPECT_EQ(rec.month, 3);
    EXPECT_EQ(rec.day, 5);
    EXPECT_EQ(rec.hour, 13);
    EXPECT_EQ(rec.minute, 7);
    EXPECT_EQ(rec.second, 9);
}

TEST(DateTimeC, UtcSecondsGiveTheCalendar)
{
    DateTimeC value;
    ASSERT_TRUE(value.setUtcTime(0));
    EXPECT_EQ(value, DateTimeC(1970, 1, 1, 0, 0, 0, 0));
    ASSERT_TRUE(value.setUtcTime(951782400 + 3661));  // 2000-02-29 01:01:01
    EXPECT_EQ(value, DateTimeC(2000, 2, 29, 1, 1, 1, 0));
}

struct PatternCase {
    char const* pattern;
    unsigned char h, mi;
    char const* text;
};

PatternCase const patternCases[] = {
    {"dd.mm.yyyy", 13, 7, "05.03.2024"},
    {"mmm yy", 13, 7, "Mar 24"},
    {"mmmmmmmmmm", 13, 7, "March"},
    {"MMMM", 13, 7, "Marc"},
    {"oo:ii a", 0, 30, "12:30 am"},
    {"oo:ii a", 12, 30, "12:30 pm"},
    {"OO:II AA", 13, 7, "01:07 PM"},
    {"y", 0, 0, "2024"},
    {"yyyyyy", 0, 0, "002024"},
    {"hh0ii", 9, 5, "0905"},
    {"h-h", 9, 5, "9-9"},
    {"D/M ss.ttt.uuu", 9, 5, "5/3 09.012.345"},
    {"hhhhhhhhhhhhhhhhhhhhhhhhh", 9, 5, "0000000000000000000"},  // first 19 of 25
    {"<==>", 9, 5, "<==>"},
};

TEST(DateTimeC, PatternLanguage)
{
    for (PatternCase const& c : patternCases) {
        DateTimeC const value(2024, 3, 5, c.h, c.mi, 9, 12345);
        HeapStr out("old");
        EXPECT_TRUE(value.toStr(out, ConstStr(c.pattern))) << c.pattern;
        EXPECT_STREQ(out.cstr(), c.text) << c.pattern;
    }
}

TEST(DateTimeC, PatternStopsWhereTheOutputIsFull)
{
    char buf[6];
    String out(5, buf);
    EXPECT_FALSE(DateTimeC(2024, 3, 5, 0, 0, 0, 0).toStr(out, ConstStr("yyyy-mm")));
    EXPECT_STREQ(out.cstr(), "2024-");
}

TEST(DateTimeC, FixedLayoutTextRoundTrip)
{
    DateTimeC const value(2024, 3, 5, 13, 7, 9, 12345);
    HeapStr text;
    ASSERT_TRUE(value.toStr(text));
    EXPECT_STREQ(text.cstr(), "2024:03:05 13:07:09.012.345");
    DateTimeC back(1u, 1u);
    EXPECT_TRUE(back.fromStr(text));
    EXPECT_EQ(back, value);
}

struct ParseCase {
    char const* text;
    bool parsed;
    unsigned int hours, us;  // when parsed
};

ParseCase const parseCases[] = {
    {"2024-03-05T 3/07/09,012,345", true, DateTimeC(2024, 3, 5, 3, 7, 9, 12345).getInternalHours(),
     DateTimeC(2024, 3, 5, 3, 7, 9, 12345).getInternalMicroSeconds()},
    {"2023:02:29 13:07:09.012.345", true, 0, 0},
    {"2024:03:05 13:07:09.012.34 ", false, 0, 0},
    {"2024:03:05 13:07:09.012", false, 0, 0},
    {"2024:03:05 1x:07:09.012.345", false, 0, 0},
};

TEST(DateTimeC, FixedLayoutParsing)
{
    for (ParseCase const& c : parseCases) {
        DateTimeC value(1u, 1u);
        EXPECT_EQ(value.fromStr(ConstStr(c.text)), c.parsed) << c.text;
        EXPECT_EQ(value, c.parsed ? DateTimeC(c.hours, c.us) : DateTimeC(1u, 1u)) << c.text;
    }
}

}  // namespace
