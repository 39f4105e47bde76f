// Time and date: the platform's local time and the layer's calendar.

#include "OsLibDeviceSynchFacadeC.h"

#include "oselcalendar.h"
#include "oseltime.h"
#include "oseltimezone.h"

#include <cstring>
#include <type_traits>

namespace {

tm localOf(time_t seconds)
{
    tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void fill(tm const& local, unsigned short milliSec, SysDateTimeRec& out)
{
    out.year = static_cast<unsigned short>(local.tm_year + 1900);
    out.month = static_cast<unsigned char>(local.tm_mon + 1);
    out.day = static_cast<unsigned char>(local.tm_mday);
    out.hour = static_cast<unsigned char>(local.tm_hour);
    out.minute = static_cast<unsigned char>(local.tm_min);
    out.second = static_cast<unsigned char>(local.tm_sec);
    out.spare = 0;
    out.milliSec = milliSec;
}

void split(SysDateTimeRec const& both, SysDateRec& date)
{
    date.year = both.year;
    date.month = both.month;
    date.day = both.day;
}

void split(SysDateTimeRec const& both, SysTimeRec& time)
{
    time.hour = both.hour;
    time.minute = both.minute;
    time.second = both.second;
    time.spare = 0;
    time.milliSec = both.milliSec;
}

template <typename Rec>
bool convertSeconds(time_t seconds, unsigned short milliSec, Rec& out)
{
    SysDateTimeRec both{};
    fill(localOf(seconds), milliSec, both);
    if constexpr (std::is_same<Rec, SysDateTimeRec>::value) {
        out = both;
    } else {
        split(both, out);
    }
    return true;
}

// mktime of the local moment, then the system clock.
void setLocal(tm local)
{
    local.tm_isdst = -1;
    OsLibDeviceSynchFacadeC::setUtcTime(static_cast<long>(mktime(&local)));
}

tm nowLocal() { return localOf(time(nullptr)); }

}  // namespace

void OsLibDeviceSynchFacadeC::getTime(timeval* now) { gettimeofday(now, nullptr); }

void OsLibDeviceSynchFacadeC::getTime(long& t) { t = static_cast<long>(time(nullptr)); }

unsigned long long OsLibDeviceSynchFacadeC::getTimeMs() { return osel_getTimeInMilliseconds(); }

unsigned long long OsLibDeviceSynchFacadeC::getSysTime() { return osel_getTimeInMicrosecondsSinceApplicationStart(); }

unsigned OsLibDeviceSynchFacadeC::getOseTime()
{
    return static_cast<unsigned>(osel_getMillisecondsSinceApplicationStart());
}

unsigned OsLibDeviceSynchFacadeC::getMsSinceMidnight()
{
    const int32_t ms = osel_getMsSinceMidnight();
    return ms < 0 ? 0 : static_cast<unsigned>(ms);
}

void OsLibDeviceSynchFacadeC::getDateTime(SysDateTimeRec* now)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    convertTime(tv, *now);
}

void OsLibDeviceSynchFacadeC::getDate(SysDateRec* now)
{
    SysDateTimeRec both{};
    getDateTime(&both);
    split(both, *now);
}

void OsLibDeviceSynchFacadeC::getTime(SysTimeRec* now)
{
    SysDateTimeRec both{};
    getDateTime(&both);
    split(both, *now);
}

void OsLibDeviceSynchFacadeC::getTimeMs(SysTimeRec* now) { getTime(now); }

void OsLibDeviceSynchFacadeC::getLocalDateTime(tm* now) { *now = nowLocal(); }

bool OsLibDeviceSynchFacadeC::convertTime(long const& t, SysTimeRec& out) { return convertSeconds(t, 0, out); }

bool OsLibDeviceSynchFacadeC::convertTime(long const& t, SysDateRec& out) { return convertSeconds(t, 0, out); }

bool OsLibDeviceSynchFacadeC::convertTime(long const& t, SysDateTimeRec& out) { return convertSeconds(t, 0, out); }

bool OsLibDeviceSynchFacadeC::convertTime(timeval const& t, SysTimeRec& out)
{
    return convertSeconds(t.tv_sec, static_cast<unsigned short>(t.tv_usec / 1000), out);
}

bool OsLibDeviceSynchFacadeC::convertTime(timeval const& t, SysDateRec& out)
{
    return convertSeconds(t.tv_sec, static_cast<unsigned short>(t.tv_usec / 1000), out);
}

bool OsLibDeviceSynchFacadeC::convertTime(timeval const& t, SysDateTimeRec& out)
{
    return convertSeconds(t.tv_sec, static_cast<unsigned short>(t.tv_usec / 1000), out);
}

void OsLibDeviceSynchFacadeC::setTime(SysTimeRec const* time)
{
    tm local = nowLocal();
    local.tm_hour = time->hour;
    local.tm_min = time->minute;
    local.tm_sec = time->second;
    setLocal(local);
}

void OsLibDeviceSynchFacadeC::setDate(SysDateRec const* date)
{
    tm local = nowLocal();
    local.tm_year = date->year - 1900;
    local.tm_mon = date->month - 1;
    local.tm_mday = date->day;
    setLocal(local);
}

void OsLibDeviceSynchFacadeC::setDateTime(SysDateTimeRec const* dateTime, bool)
{
    tm local{};
    local.tm_year = dateTime->year - 1900;
    local.tm_mon = dateTime->month - 1;
    local.tm_mday = dateTime->day;
    local.tm_hour = dateTime->hour;
    local.tm_min = dateTime->minute;
    local.tm_sec = dateTime->second;
    setLocal(local);
}

void OsLibDeviceSynchFacadeC::setUtcTime(long t)
{
    const time_t seconds = static_cast<time_t>(t);
    osel_setUtcTime(&seconds);
}

void OsLibDeviceSynchFacadeC::setTimeZone(char const*) {}

void OsLibDeviceSynchFacadeC::getTimeZone(char* buf, unsigned char size) { osel_getTimezone(buf, size); }

int OsLibDeviceSynchFacadeC::getDayOfWeek(SysDateRec const* date)
{
    return osel_getDayOfWeek(date->year, date->month, date->day);
}

int OsLibDeviceSynchFacadeC::getDayOfYear(unsigned short y, unsigned char m, unsigned char d)
{
    return osel_getDayOfYear(y, m, d);
}

int OsLibDeviceSynchFacadeC::getWeekOfYear(SysDateRec const* date, char conversion)
{
    return osel_getWeekOfYear(date->year, date->month, date->day, conversion);
}

unsigned short OsLibDeviceSynchFacadeC::getUniqueDayNumber(SysDateRec const& date)
{
    return static_cast<unsigned short>(osel_getDayNumberSinceEpoch(date.year, date.month, date.day));
}

bool OsLibDeviceSynchFacadeC::isLeapYear(unsigned short year) { return osel_isLeapYear(year); }

bool OsLibDeviceSynchFacadeC::isDateValid(SysDateRec const& date)
{
    return osel_isDateValid(date.year, date.month, date.day);
}

bool OsLibDeviceSynchFacadeC::isTimeValid(SysTimeRec const& time)
{
    return osel_isTimeValid(time.hour, time.minute, time.second, 0);
}

short OsLibDeviceSynchFacadeC::compareDates(SysDateRec* d1, SysDateRec* d2)
{
    return static_cast<short>(osel_compareDates(d1->year, d1->month, d1->day, d2->year, d2->month, d2->day));
}

short OsLibDeviceSynchFacadeC::compareTimes(SysTimeRec* t1, SysTimeRec* t2)
{
    return static_cast<short>(osel_compareTimes(t1->hour, t1->minute, t1->second, t1->milliSec, t2->hour,
                                                t2->minute, t2->second, t2->milliSec));
}

bool OsLibDeviceSynchFacadeC::getTimeDifference(SysDateRec* d1, SysTimeRec* t1, SysDateRec* d2, SysTimeRec* t2,
                                                short* sign, unsigned* seconds)
{
    int direction = 0;
    unsigned long distance = 0;
    osel_getDateTimeDifference(d1->year, d1->month, d1->day, t1->hour, t1->minute, t1->second, d2->year, d2->month,
                               d2->day, t2->hour, t2->minute, t2->second, &direction, &distance);
    *sign = static_cast<short>(direction);
    *seconds = static_cast<unsigned>(distance);
    return true;
}
