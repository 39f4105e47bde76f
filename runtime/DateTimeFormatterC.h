#pragma once
// Dates and times in the exchange's display formats, and back.

#include "ArDateTimeFormatEnu.h"
#include "DateC.h"
#include "DateTimeC.h"
#include "HeapStr.h"
#include "TimeC.h"

class DateTimeFormatterC {
public:
    // out becomes the date in the format's pattern.
    static bool date2Str(DateTimeC const& dt, ArDateFormatEnuC const& format, HeapStr& out);
    static bool date2Str(DateC const& date, ArDateFormatEnuC const& format, HeapStr& out);

    // These append: hour, sep, minute (and with seconds sep, second), then
    // "am" or "pm" on the twelve-hour clock, whose hours run 12, 1, ... 11.
    static bool time2Str(DateTimeC const& dt, ArTimeFormatEnuC const& format, HeapStr& out, char sep);
    static bool time2Str(TimeC const& time, ArTimeFormatEnuC const& format, HeapStr& out, char sep,
                         bool withSeconds);

    // Date, one blank, time.
    static bool dateTime2Str(DateTimeC const& dt, ArDateFormatEnuC const& dateFormat,
                             ArTimeFormatEnuC const& timeFormat, HeapStr& out, char sep);

    // "dd?mm?yyyy" (month first for format 1); the date is not checked.
    // Failure: all outputs 0.
    static bool str2Date(String const& text, ArDateFormatEnuC const& format, unsigned short& y,
                         unsigned char& m, unsigned char& d);
    // "hh?mm" with an optional "AM" or "PM"; used is 5 or 7. Failure: all 0.
    static bool str2Time(String const& text, unsigned char& h, unsigned char& mi, unsigned short& used);
    // Date, one character, time; out set only for a valid date and time.
    static bool str2DateTime(String const& text, ArDateFormatEnuC const& format, DateTimeC& out,
                             unsigned short& used);
};
