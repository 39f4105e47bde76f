#pragma once
// Point in time or duration on the proleptic Gregorian calendar: whole hours
// (the first hour of 1 January of year 1 is hour 24) and the microseconds
// within the hour.

#include "String.h"
#include "SysDateTimeRec.h"

class DateTimeC {
public:
    static unsigned short const DaysPerMonthArray[2][12];
    static char const* const MonthNames[12];
    // 2000-01-01 00:00:00.000000
    static DateTimeC const DefaultDateTime;
    static constexpr unsigned int defaultHours = 17522880;
    static constexpr unsigned int microSecPerHour = 3600000000u;

    DateTimeC();
    // Invalid fields give hours 0 and microseconds 0.
    DateTimeC(unsigned short y, unsigned char m, unsigned char d, unsigned char h, unsigned char mi,
              unsigned char s, unsigned int us);
    // Microseconds of an hour or more are carried into the hours.
    DateTimeC(unsigned int hours, unsigned int us);
    // From the 8-byte external form (see toAddr).
    explicit DateTimeC(void const* p);

    // A duration of days and time fields.
    static DateTimeC DateTimeCDelta(unsigned int days, unsigned char h, unsigned char mi,
                                    unsigned char s, unsigned int us);

    // Bytes 0-3 the hours, bytes 4-7 the microseconds, host order.
    void toAddr(void* p) const;

    void setDefault();
    bool isDefault() const;
    // Local time of the OS facade, whole seconds.
    void setToNow();
    void setToNowUtc();
    bool setUtcTime(long t);
    void setDateTime(SysDateTimeRec const& rec);
    void getDateTime(SysDateTimeRec& rec) const;

    void setInternalHours(unsigned int hours) { hours_ = hours; }
    void setInternalMicroSeconds(unsigned int us) { microSec_ = us; }
    unsigned int getInternalHours() const { return hours_; }
    unsigned int getInternalMicroSeconds() const { return microSec_; }

    void getDate(unsigned short& y, unsigned char& m, unsigned char& d) const;
    unsigned short getYear() const;
    unsigned char getMonth() const;
    unsigned char getDay() const;
    unsigned char getHour() const;
    unsigned char getMinute() const;
    unsigned char getSecond() const;
    unsigned short getMilliSec() const;
    // Microseconds within the millisecond.
    unsigned short getMicroSec() const;
    void getDateDelta(unsigned int& days, unsigned char& h, unsigned char& mi, unsigned char& s,
                      unsigned short& ms, unsigned short& us) const;

    // False when the total does not fit in 32 bits: t unchanged for seconds,
    // 0 for milliseconds.
    bool getAllInSec(unsigned int& t) const;
    bool getAllInMilliSec(unsigned int& t) const;
    unsigned long long getCompleteDateTimeInMilliSec() const;

    bool isValid() const { return microSec_ < microSecPerHour; }
    static bool isValid(unsigned short y, unsigned char m, unsigned char d, unsigned char h,
                        unsigned char mi, unsigned char s, unsigned int us);
    static bool isLeapYear(unsigned short y);
    static unsigned short numberOfDays(unsigned short y);

    bool operator==(DateTimeC const& o) const;
    bool operator!=(DateTimeC const& o) const;
    bool operator<(DateTimeC const& o) const;
    bool operator<=(DateTimeC const& o) const;
    bool operator>(DateTimeC const& o) const;
    bool operator>=(DateTimeC const& o) const;

    DateTimeC& operator+=(DateTimeC const& o);
    DateTimeC operator+(DateTimeC const& o) const;
    // A later right operand gives the absolute difference and report 'W'/28.
    DateTimeC& operator-=(DateTimeC const& o);
    DateTimeC operator-(DateTimeC const& o) const;

    // By the pattern language; false when out could not take a piece.
    bool toStr(String& out, String const& pattern) const;
    // "yyyy:mm:dd hh:ii:ss.ttt.uuu"
    bool toStr(String& out) const;
    // Reads the layout of toStr(out) at fixed positions; false and the value
    // unchanged unless every field is a number.
    bool fromStr(String const& text);

private:
    void setFields(unsigned short y, unsigned char m, unsigned char d, unsigned char h,
                   unsigned char mi, unsigned char s, unsigned int us);

    unsigned int microSec_;
    unsigned int hours_;
};
