// Calendar operations, in UTC so that the dates give fixed answers.

#include "oselcalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace oselcalendar_test {

class OselCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

struct DateCase {
  uint32_t year, month, day;
  bool valid;
  int dayOfWeek, dayOfYear, isoWeek, sundayWeek, mondayWeek;
  long dayNumber;
};

TEST_F(OselCalendar, DatesTable) {
  const DateCase cases[] = {
      // year month day  valid  dow doy  V  U  W  days since the epoch
      {1970, 1, 1, true, 3, 1, 1, 0, 0, 0},
      {2000, 1, 1, true, 5, 1, 52, 0, 0, 10957},
      {2021, 1, 1, true, 4, 1, 53, 0, 0, 18628},
      {2023, 1, 1, true, 6, 1, 52, 1, 0, 19358},
      {2023, 4, 30, true, 6, 120, 17, 18, 17, 19477},
      {2023, 12, 31, true, 6, 365, 52, 53, 52, 19722},
      {2024, 1, 1, true, 0, 1, 1, 0, 1, 19723},
      {2024, 2, 29, true, 3, 60, 9, 8, 9, 19782},
      {2024, 12, 30, true, 0, 365, 1, 52, 53, 20087},
      {2024, 12, 31, true, 1, 366, 1, 52, 53, 20088},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(osel_isDateValid(c.year, c.month, c.day), c.valid);
    EXPECT_EQ(osel_getDayOfWeek(c.year, c.month, c.day), c.dayOfWeek);
    EXPECT_EQ(osel_getDayOfYear(c.year, c.month, c.day), c.dayOfYear);
    EXPECT_EQ(osel_getWeekOfYear(c.year, c.month, c.day, 'V'), c.isoWeek);
    EXPECT_EQ(osel_getWeekOfYear(c.year, c.month, c.day, 'U'), c.sundayWeek);
    EXPECT_EQ(osel_getWeekOfYear(c.year, c.month, c.day, 'W'), c.mondayWeek);
    EXPECT_EQ(osel_getDayNumberSinceEpoch(c.year, c.month, c.day), c.dayNumber);
  }
}

TEST_F(OselCalendar, InvalidDatesAndLeapYears) {
  const struct {
    uint32_t year, month, day;
    bool valid;
  } dates[] = {{2023, 4, 31, false}, {2023, 4, 30, true},  {2024, 2, 29, true},  {2100, 2, 29, false},
               {2000, 2, 29, true},  {2023, 2, 29, false}, {2023, 0, 1, false},  {2023, 13, 1, false},
               {2023, 12, 31, true}, {2023, 11, 31, false}, {2023, 6, 31, false}, {2023, 9, 30, true}};
  for (const auto& d : dates) {
    EXPECT_EQ(osel_isDateValid(d.year, d.month, d.day), d.valid) << d.year << "-" << d.month << "-" << d.day;
  }
  const struct {
    uint32_t year;
    bool leap;
  } years[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
  for (const auto& y : years) EXPECT_EQ(osel_isLeapYear(y.year), y.leap) << y.year;
}

TEST_F(OselCalendar, TimesAndComparisons) {
  EXPECT_TRUE(osel_isTimeValid(23, 59, 59, 999));
  EXPECT_FALSE(osel_isTimeValid(24, 0, 0, 0));
  EXPECT_FALSE(osel_isTimeValid(0, 60, 0, 0));
  EXPECT_FALSE(osel_isTimeValid(0, 0, 60, 0));
  EXPECT_FALSE(osel_isTimeValid(0, 0, 0, 1000));

  const struct {
    uint32_t h1, m1, s1, ms1, h2, m2, s2, ms2;
    int order;
  } times[] = {
      {9, 59, 59, 999, 10, 0, 0, 0, -1},  {10, 1, 0, 0, 10, 0, 59, 999, 1}, {10, 20, 75, 0, 10, 20, 10, 0, 0},
      {10, 20, 10, 0, 10, 20, 75, 0, 0},  {10, 20, 30, 1500, 10, 20, 30, 10, 0},
      {10, 20, 30, 5, 10, 20, 30, 10, -1}, {10, 20, 31, 5, 10, 20, 30, 10, 1}, {10, 20, 30, 10, 10, 20, 30, 10, 0},
  };
  for (const auto& t : times) {
    EXPECT_EQ(osel_compareTimes(t.h1, t.m1, t.s1, t.ms1, t.h2, t.m2, t.s2, t.ms2), t.order)
        << t.h1 << ":" << t.m1 << ":" << t.s1 << "." << t.ms1 << " vs " << t.h2 << ":" << t.m2 << ":" << t.s2 << "."
        << t.ms2;
  }
  EXPECT_EQ(osel_compareDates(2023, 12, 31, 2024, 1, 1), -1);
  EXPECT_EQ(osel_compareDates(2024, 2, 1, 2024, 1, 31), 1);
  EXPECT_EQ(osel_compareDates(2024, 1, 2, 2024, 1, 1), 1);
  EXPECT_EQ(osel_compareDates(2024, 1, 1, 2024, 1, 1), 0);
}

TEST_F(OselCalendar, DateTimeDifference) {
  const struct {
    uint32_t first[6], second[6];
    int sign;
    unsigned long seconds;
  } cases[] = {
      {{2024, 1, 1, 0, 0, 0}, {2024, 1, 2, 0, 0, 0}, -1, 86400},
      {{2024, 3, 1, 0, 0, 1}, {2024, 2, 28, 0, 0, 0}, 1, 2 * 86400 + 1},
      {{2024, 5, 5, 12, 30, 15}, {2024, 5, 5, 12, 30, 15}, 0, 0},
  };
  for (const auto& c : cases) {
    int sign = 7;
    unsigned long seconds = 7;
    osel_getDateTimeDifference(c.first[0], c.first[1], c.first[2], c.first[3], c.first[4], c.first[5], c.second[0],
                               c.second[1], c.second[2], c.second[3], c.second[4], c.second[5], &sign, &seconds);
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(seconds, c.seconds);
  }
}

}  // namespace
