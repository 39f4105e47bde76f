#include "DateTimeC.h"

#include "ArLibClockHook.h"
#include "ArReportHook.h"

#include <cstring>
#include <ctime>

unsigned short const DateTimeC::DaysPerMonthArray[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

char const* const DateTimeC::MonthNames[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

DateTimeC const DateTimeC::DefaultDateTime;

namespace {

constexpr unsigned long long microSecPerMinute = 60000000ull;
constexpr unsigned long long microSecPerSecond = 1000000ull;

long long floorDiv(long long a, long long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Days from the start of the calendar to the end of year y - 1.
long long daysBeforeYear(long long y)
{
    long long const p = y - 1;
    return 365 * p + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400);
}

unsigned short const* monthLengths(unsigned short y)
{
    return DateTimeC::DaysPerMonthArray[DateTimeC::isLeapYear(y) ? 1 : 0];
}

}  // namespace

DateTimeC::DateTimeC() : microSec_(0), hours_(defaultHours) {}

DateTimeC::DateTimeC(unsigned short y, unsigned char m, unsigned char d, unsigned char h,
                     unsigned char mi, unsigned char s, unsigned int us)
{
    setFields(y, m, d, h, mi, s, us);
}

DateTimeC::DateTimeC(unsigned int hours, unsigned int us) : microSec_(us), hours_(hours)
{
    while (microSec_ >= microSecPerHour) {
        microSec_ -= microSecPerHour;
        ++hours_;
    }
}

DateTimeC::DateTimeC(void const* p)
{
    std::memcpy(&hours_, p, 4);
    std::memcpy(&microSec_, static_cast<char const*>(p) + 4, 4);
}

DateTimeC DateTimeC::DateTimeCDelta(unsigned int days, unsigned char h, unsigned char mi,
                                    unsigned char s, unsigned int us)
{
    // In 64 bits, so that minutes and seconds beyond their ranges carry into
    // the hours instead of wrapping.
    unsigned long long const micro = mi * microSecPerMinute + s * microSecPerSecond + us;
    unsigned long long const hours = days * 24ull + h + micro / microSecPerHour;
    return DateTimeC(static_cast<unsigned int>(hours),
                     static_cast<unsigned int>(micro % microSecPerHour));
}

void DateTimeC::setFields(unsigned short y, unsigned char m, unsigned char d, unsigned char h,
                          unsigned char mi, unsigned char s, unsigned int us)
{
    if (!isValid(y, m, d, h, mi, s, us)) {
        hours_ = 0;
        microSec_ = 0;
        return;
    }
    long long days = daysBeforeYear(y) + d;
    for (unsigned char i = 1; i < m; ++i)
        days += monthLengths(y)[i - 1];
    hours_ = static_cast<unsigned int>(days * 24 + h);
    microSec_ = static_cast<unsigned int>(mi * microSecPerMinute + s * microSecPerSecond + us);
}

void DateTimeC::toAddr(void* p) const
{
    std::memcpy(p, &hours_, 4);
    std::memcpy(static_cast<char*>(p) + 4, &microSec_, 4);
}

void DateTimeC::setDefault()
{
    *this = DateTimeC();
}

bool DateTimeC::isDefault() const
{
    return hours_ == defaultHours && microSec_ == 0;
}

void DateTimeC::setToNow()
{
    SysDateTimeRec now{};
    arLibGetDateTime(&now);
    setDateTime(now);
}

void DateTimeC::setToNowUtc()
{
    setUtcTime(time(nullptr));
}

bool DateTimeC::setUtcTime(long t)
{
    time_t const seconds = t;
    tm utc{};
    if (!gmtime_r(&seconds, &utc))
        return false;
    setFields(static_cast<unsigned short>(utc.tm_year + 1900), static_cast<unsigned char>(utc.tm_mon + 1),
              static_cast<unsigned char>(utc.tm_mday), static_cast<unsigned char>(utc.tm_hour),
              static_cast<unsigned char>(utc.tm_min), static_cast<unsigned char>(utc.tm_sec), 0);
    return true;
}

void DateTimeC::setDateTime(SysDateTimeRec const& rec)
{
    setFields(rec.year, rec.month, rec.day, rec.hour, rec.minute, rec.second, 0);
}

void DateTimeC::getDateTime(SysDateTimeRec& rec) const
{
    getDate(rec.year, rec.month, rec.day);
    rec.hour = getHour();
    rec.minute = getMinute();
    rec.second = getSecond();
}

void DateTimeC::getDate(unsigned short& y, unsigned char& m, unsigned char& d) const
{
    unsigned short year = 1;
    unsigned int n = hours_ / 24;
    if (hours_ >= defaultHours) {
        year = 2000;
        n = (hours_ - defaultHours) / 24 + 1;
    }
    while (n > numberOfDays(year)) {
        n -= numberOfDays(year);
        ++year;
    }
    unsigned short const* lengths = monthLengths(year);
    unsigned char month = 1;
    while (month < 12 && n > lengths[month - 1]) {
        n -= lengths[month - 1];
        ++month;
    }
    y = year;
    m = month;
    d = static_cast<unsigned char>(n);
}

unsigned short DateTimeC::getYear() const
{
    unsigned short y;
    unsigned char m, d;
    getDate(y, m, d);
    return y;
}

unsigned char DateTimeC::getMonth() const
{
    unsigned short y;
    unsigned char m, d;
    getDate(y, m, d);
    return m;
}

unsigned char DateTimeC::getDay() const
{
    unsigned short y;
    unsigned char m, d;
    getDate(y, m, d);
    return d;
}

unsigned char DateTimeC::getHour() const
{
    return static_cast<unsigned char>(hours_ % 24);
}

unsigned char DateTimeC::getMinute() const
{
    return static_cast<unsigned char>(microSec_ / microSecPerMinute % 60);
}

unsigned char DateTimeC::getSecond() const
{
    return static_cast<unsigned char>(microSec_ / microSecPerSecond % 60);
}

unsigned short DateTimeC::getMilliSec() const
{
    return static_cast<unsigned short>(microSec_ / 1000 % 1000);
}

unsigned short DateTimeC::getMicroSec() const
{
    return static_cast<unsigned short>(microSec_ % 1000);
}

void DateTimeC::getDateDelta(unsigned int& days, unsigned char& h, unsigned char& mi,
                             unsigned char& s, unsigned short& ms, unsigned short& us) const
{
    days = hours_ / 24;
    h = getHour();
    mi = getMinute();
    s = getSecond();
    ms = getMilliSec();
    us = getMicroSec();
}

bool DateTimeC::getAllInSec(unsigned int& t) const
{
    unsigned long long const sum = hours_ * 3600ull + microSec_ / microSecPerSecond;
    if (sum > 0xFFFFFFFFull)
        return false;
    t = static_cast<unsigned int>(sum);
    return true;
}

bool DateTimeC::getAllInMilliSec(unsigned int& t) const
{
    unsigned long long const sum = getCompleteDateTimeInMilliSec();
    t = sum > 0xFFFFFFFFull ? 0 : static_cast<unsigned int>(sum);
    return sum <= 0xFFFFFFFFull;
}

unsigned long long DateTimeC::getCompleteDateTimeInMilliSec() const
{
    return hours_ * 3600000ull + microSec_ / 1000;
}

bool DateTimeC::isValid(unsigned short y, unsigned char m, unsigned char d, unsigned char h,
                        unsigned char mi, unsigned char s, unsigned int us)
{
    if (m < 1 || m > 12 || d < 1 || d > monthLengths(y)[m - 1])
        return false;
    return h <= 23 && mi <= 59 && s <= 59 && us <= 999999;
}

bool DateTimeC::isLeapYear(unsigned short y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned short DateTimeC::numberOfDays(unsigned short y)
{
    return isLeapYear(y) ? 366 : 365;
}

bool DateTimeC::operator==(DateTimeC const& o) const
{
    return hours_ == o.hours_ && microSec_ == o.microSec_;
}

bool DateTimeC::operator!=(DateTimeC const& o) const
{
    return !(*this == o);
}

bool DateTimeC::operator<(DateTimeC const& o) const
{
    return hours_ < o.hours_ || (hours_ == o.hours_ && microSec_ < o.microSec_);
}

bool DateTimeC::operator<=(DateTimeC const& o) const
{
    return !(o < *this);
}

bool DateTimeC::operator>(DateTimeC const& o) const
{
    return o < *this;
}

bool DateTimeC::operator>=(DateTimeC const& o) const
{
    return !(*this < o);
}

DateTimeC& DateTimeC::operator+=(DateTimeC const& o)
{
    unsigned long long micro = 0ull + microSec_ + o.microSec_;
    hours_ += o.hours_;
    while (micro >= microSecPerHour) {
        micro -= microSecPerHour;
        ++hours_;
    }
    microSec_ = static_cast<unsigned int>(micro);
    return *this;
}

DateTimeC DateTimeC::operator+(DateTimeC const& o) const
{
    DateTimeC sum(*this);
    return sum += o;
}

DateTimeC& DateTimeC::operator-=(DateTimeC const& o)
{
    bool const negative = o > *this;
    DateTimeC const& later = negative ? o : *this;
    DateTimeC const& earlier = negative ? *this : o;
    unsigned int hours = later.hours_ - earlier.hours_;
    unsigned long long micro = later.microSec_;
    if (micro < earlier.microSec_) {
        micro += microSecPerHour;
        --hours;
    }
    micro -= earlier.microSec_;
    hours_ = hours;
    microSec_ = static_cast<unsigned int>(micro);
    if (negative) {
        bool const byHours = hours_ < o.hours_;
        arLibSendErrorReport('W', 28, 0, byHours ? hours_ : microSec_,
                             byHours ? o.hours_ : o.microSec_, 0, arLibReportNoNode, false,
                             nullptr, nullptr);
    }
    return *this;
}

DateTimeC DateTimeC::operator-(DateTimeC const& o) const
{
    DateTimeC difference(*this);
    return difference -= o;
}
