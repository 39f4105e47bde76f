#pragma once
// Calendar operations. Years are full years, months 1-12, days 1-31; a date
// alone stands for 13:00:00 local time of that day, daylight saving as the
// system determines it.

#include <cstdint>

bool osel_isTimeValid(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds);
bool osel_isDateValid(uint32_t year, uint32_t month, uint32_t day);
bool osel_isLeapYear(uint32_t year);
// 0 Monday … 6 Sunday.
int osel_getDayOfWeek(uint32_t year, uint32_t month, uint32_t day);
// 1 to 366.
int osel_getDayOfYear(uint32_t year, uint32_t month, uint32_t day);
// The number strftime gives for "%" and letter ('V', 'U', 'W', …); -1 when
// it gives nothing.
int osel_getWeekOfYear(uint32_t year, uint32_t month, uint32_t day, char letter);
// Seconds since the epoch of the date at 13:00 local time, / 86400.
long osel_getDayNumberSinceEpoch(uint32_t year, uint32_t month, uint32_t day);
// sign -1 and seconds = second − first when the first is earlier, 1 and
// first − second when later, else 0 and 0.
void osel_getDateTimeDifference(uint32_t year1, uint32_t month1, uint32_t day1, uint32_t hour1, uint32_t minute1,
                                uint32_t second1, uint32_t year2, uint32_t month2, uint32_t day2, uint32_t hour2,
                                uint32_t minute2, uint32_t second2, int* sign, unsigned long* seconds);
// -1, 0 or 1 by hour, minute; the seconds only when both are below 60, then
// the milliseconds only when both are below 1000.
int osel_compareTimes(uint32_t hour1, uint32_t minute1, uint32_t second1, uint32_t ms1, uint32_t hour2,
                      uint32_t minute2, uint32_t second2, uint32_t ms2);
// -1, 0 or 1 by year, month, day.
int osel_compareDates(uint32_t year1, uint32_t month1, uint32_t day1, uint32_t year2, uint32_t month2,
                      uint32_t day2);
