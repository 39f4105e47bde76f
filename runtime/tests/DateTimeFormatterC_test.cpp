#include "DateTimeFormatterC.h"

#include "ConstStr.h"

#include <gtest/gtest.h>

namespace DateTimeFormatterC_test {

using Date = ArDateFormatEnuC;
using Time = ArTimeFormatEnuC;

struct DateTextCase {
    unsigned char format;
    char const* text;
};

DateTextCase const dateTextCases[] = {
    {Date::DayMonthYearDots, "05.03.2024"},
    {Date::MonthDayYearSlashes, "03/05/2024"},
    {Date::DayMonthYearSlashes, "05/03/2024"},
    {7, "05.03.2024"},
};

TEST(DateTimeFormatterC, DatesInEachFormatAndBack)
{
    for (DateTextCase const& c : dateTextCases) {
        HeapStr fromValue("old"), fromDate;
        ASSERT_TRUE(DateTimeFormatterC::date2Str(DateTimeC(2024, 3, 5, 13, 7, 0, 0), c.format, fromValue));
        ASSERT_TRUE(DateTimeFormatterC::date2Str(DateC(5, 3, 2024), c.format, fromDate));
        EXPECT_STREQ(fromValue.cstr(), c.text);
        EXPECT_STREQ(fromDate.cstr(), c.text);
        unsigned short y;
        unsigned char m, d;
        ASSERT_TRUE(DateTimeFormatterC::str2Date(ConstStr(c.text), c.format, y, m, d)) << c.text;
        EXPECT_EQ(y, 2024);
        EXPECT_EQ(m, 3);
        EXPECT_EQ(d, 5);
    }
}

TEST(DateTimeFormatterC, DateParsingChecksNumbersOnly)
{
    unsigned short y = 1;
    unsigned char m = 1, d = 1;
    EXPECT_TRUE(DateTimeFormatterC::str2Date(ConstStr("31-02-2023"), Date::DayMonthYearDots, y, m, d));
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 2);
    for (char const* bad : {"ab.03.2024", "05.03.20x4", "05.03"}) {
        EXPECT_FALSE(DateTimeFormatterC::str2Date(ConstStr(bad), Date::DayMonthYearDots, y, m, d)) << bad;
        EXPECT_EQ(y, 0);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(d, 0);
    }
}

struct TimeParseCase {
    char const* text;
    bool parsed;
    unsigned char h, mi;
    unsigned short used;
};

TimeParseCase const timeParseCases[] = {
    {"07:15PM", true, 19, 15, 7}, {"07:15pm", true, 19, 15, 7}, {"12:30PM", true, 12, 30, 7},
    {"12:00AM", true, 0, 0, 7},   {"11:59aM", true, 11, 59, 7}, {"07:15", true, 7, 15, 5},
    {"19:15XM", true, 19, 15, 5}, {" 7:15p", true, 7, 15, 5},   {"7:15", false, 0, 0, 0},
    {"07-1x", false, 0, 0, 0},
};

TEST(DateTimeFormatterC, TimeParsingWithAmAndPm)
{
    for (TimeParseCase const& c : timeParseCases) {
        unsigned char h = 99, mi = 99;
        unsigned short used = 99;
        EXPECT_EQ(DateTimeFormatterC::str2Time(ConstStr(c.text), h, mi, used), c.parsed) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
        EXPECT_EQ(mi, c.mi) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

struct TimeTextCase {
    unsigned char h, mi, s;
    unsigned char format;
    char const* minutes;  // time2Str of a DateTimeC
    char const* seconds;  // time2Str of a TimeC with seconds
};

TimeTextCase const timeTextCases[] = {
    {9, 5, 7, Time::TwentyFourHour, " 9.05", "09.05.07"},
    {21, 5, 7, Time::TwentyFourHour, "21.05", "21.05.07"},
    {0, 30, 0, Time::TwelveHour, "12.30am", "12.30.00am"},
    {9, 5, 7, Time::TwelveHour, " 9.05am", "09.05.07am"},
    {12, 30, 0, Time::TwelveHour, "12.30pm", "12.30.00pm"},
    {21, 5, 7, Time::TwelveHour, " 9.05pm", "09.05.07pm"},
};

TEST(DateTimeFormatterC, TimesAppendInBothClocks)
{
    for (TimeTextCase const& c : timeTextCases) {
        HeapStr minutes("<"), seconds("<"), short_("<");
        ASSERT_TRUE(DateTimeFormatterC::time2Str(DateTimeC(2024, 3, 5, c.h, c.mi, c.s, 0), c.format, minutes, '.'));
        ASSERT_TRUE(DateTimeFormatterC::time2Str(TimeC(c.h, c.mi, c.s), c.format, seconds, '.', true));
        ASSERT_TRUE(DateTimeFormatterC::time2Str(TimeC(c.h, c.mi, c.s), c.format, short_, '.', false));
        EXPECT_EQ(HeapStr(minutes, String::noPos, 1), ConstStr(c.minutes)) << minutes.cstr();
        EXPECT_EQ(HeapStr(seconds, String::noPos, 1), ConstStr(c.seconds)) << seconds.cstr();
        EXPECT_EQ(short_, minutes);
        EXPECT_EQ(minutes[0], '<');
    }
}

TEST(DateTimeFormatterC, TwelveHourTextParsesBackToEveryHour)
{
    for (unsigned char hour = 0; hour < 24; ++hour) {
        HeapStr text;
        TimeC const time(hour, 45, 0);
        ASSERT_TRUE(DateTimeFormatterC::time2Str(time, Time::TwelveHour, text, ':', false));
        unsigned char h, mi;
        unsigned short used;
        ASSERT_TRUE(DateTimeFormatterC::str2Time(text, h, mi, used)) << text.cstr();
        EXPECT_EQ(h, hour) << text.cstr();
        EXPECT_EQ(used, 7);
    }
}

TEST(DateTimeFormatterC, DateAndTimeTogether)
{
    DateTimeC const value(2024, 3, 5, 19, 15, 0, 0);
    HeapStr text;
    ASSERT_TRUE(DateTimeFormatterC::dateTime2Str(value, Date::MonthDayYearSlashes, Time::TwelveHour, text, ':'));
    EXPECT_STREQ(text.cstr(), "03/05/2024  7:15pm");

    DateTimeC parsed;
    unsigned short used = 0;
    ASSERT_TRUE(DateTimeFormatterC::str2DateTime(ConstStr("03/05/2024 07:15pm and more"),
                                                 Date::MonthDayYearSlashes, parsed, used));
    EXPECT_EQ(parsed, value);
    EXPECT_EQ(used, 18);

    ASSERT_TRUE(DateTimeFormatterC::str2DateTime(ConstStr("05.03.2024 19:15"), Date::DayMonthYearDots, parsed, used));
    EXPECT_EQ(parsed, value);
    EXPECT_EQ(used, 16);
}

TEST(DateTimeFormatterC, InvalidDateTimeLeavesTheValue)
{
    for (char const* bad : {"29.02.2023 07:15", "05.03.2024 25:00", "05.03.2024 07:60", "05.03.2024"}) {
        DateTimeC value(1u, 2u);
        unsigned short used = 9;
        EXPECT_FALSE(DateTimeFormatterC::str2DateTime(ConstStr(bad), Date::DayMonthYearDots, value, used)) << bad;
        EXPECT_EQ(used, 0) << bad;
        EXPECT_EQ(value, DateTimeC(1u, 2u)) << bad;
    }
}

}  // namespace
