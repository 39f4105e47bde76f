#include "oselcalendar.h"

#include <cstdlib>
#include <ctime>

namespace {

const int dateHour = 13;

struct tm localTm(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second) {
  struct tm value {};
  value.tm_year = static_cast<int>(year) - 1900;
  value.tm_mon = static_cast<int>(month) - 1;
  value.tm_mday = static_cast<int>(day);
  value.tm_hour = static_cast<int>(hour);
  value.tm_min = static_cast<int>(minute);
  value.tm_sec = static_cast<int>(second);
  value.tm_isdst = -1;
  return value;
}

// The date at 13:00 local time, normalised by mktime.
struct tm dateTm(uint32_t year, uint32_t month, uint32_t day, time_t* seconds = nullptr) {
  struct tm value = localTm(year, month, day, dateHour, 0, 0);
  const time_t converted = mktime(&value);
  if (seconds != nullptr) *seconds = converted;
  return value;
}

int compare(uint32_t left, uint32_t right) { return left < right ? -1 : (left > right ? 1 : 0); }

}  // namespace

bool osel_isTimeValid(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds) {
  return hour <= 23 && minute < 60 && second < 60 && milliseconds < 1000;
}

bool osel_isLeapYear(uint32_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

bool osel_isDateValid(uint32_t year, uint32_t month, uint32_t day) {
  static const uint32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  const uint32_t length = (month == 2 && osel_isLeapYear(year)) ? 29 : lengths[month - 1];
  return day <= length;
}

int osel_getDayOfWeek(uint32_t year, uint32_t month, uint32_t day) {
  return (dateTm(year, month, day).tm_wday + 6) % 7;
}

int osel_getDayOfYear(uint32_t year, uint32_t month, uint32_t day) { return dateTm(year, month, day).tm_yday + 1; }

int osel_getWeekOfYear(uint32_t year, uint32_t month, uint32_t day, char letter) {
  const struct tm value = dateTm(year, month, day);
  const char format[] = {'%', letter, '\0'};
  char text[16];
  if (strftime(text, sizeof text, format, &value) == 0) return -1;
  return atoi(text);
}

long osel_getDayNumberSinceEpoch(uint32_t year, uint32_t month, uint32_t day) {
  time_t seconds = 0;
  dateTm(year, month, day, &seconds);
  return static_cast<long>(seconds / 86400);
}

void osel_getDateTimeDifference(uint32_t year1, uint32_t month1, uint32_t day1, uint32_t hour1, uint32_t minute1,
                                uint32_t second1, uint32_t year2, uint32_t month2, uint32_t day2, uint32_t hour2,
                                uint32_t minute2, uint32_t second2, int* sign, unsigned long* seconds) {
  struct tm first = localTm(year1, month1, day1, hour1, minute1, second1);
  struct tm second = localTm(year2, month2, day2, hour2, minute2, second2);
  const time_t from = mktime(&first);
  const time_t to = mktime(&second);
  *sign = from < to ? -1 : (from > to ? 1 : 0);
  *seconds = static_cast<unsigned long>(from < to ? to - from : from - to);
}

int osel_compareTimes(uint32_t hour1, uint32_t minute1, uint32_t second1, uint32_t ms1, uint32_t hour2,
                      uint32_t minute2, uint32_t second2, uint32_t ms2) {
  if (int order = compare(hour1, hour2)) return order;
  if (int order = compare(minute1, minute2)) return order;
  if (second1 >= 60 || second2 >= 60) return 0;
  if (int order = compare(second1, second2)) return order;
  if (ms1 >= 1000 || ms2 >= 1000) return 0;
  return compare(ms1, ms2);
}

int osel_compareDates(uint32_t year1, uint32_t month1, uint32_t day1, uint32_t year2, uint32_t month2,
                      uint32_t day2) {
  if (int order = compare(year1, year2)) return order;
  if (int order = compare(month1, month2)) return order;
  return compare(day1, day2);
}
