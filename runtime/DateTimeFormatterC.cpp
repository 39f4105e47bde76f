#include "DateTimeFormatterC.h"

#include "ArBoundsChecked.h"
#include "ConstStr.h"
#include "DateTimeField.h"

namespace {

char const* datePattern(ArDateFormatEnuC const& format)
{
    if (format == ArDateFormatEnuC::MonthDayYearSlashes)
        return "mm/dd/yyyy";
    if (format == ArDateFormatEnuC::DayMonthYearSlashes)
        return "dd/mm/yyyy";
    return "dd.mm.yyyy";
}

bool appendFormatted(HeapStr& out, char const* format, int value)
{
    char field[20];
    snprintf_s(field, sizeof field, format, value);
    return out.append(field);
}

bool appendTime(HeapStr& out, ArTimeFormatEnuC const& format, char sep, unsigned char hour,
                unsigned char minute, char const* hourFormat, int const* second)
{
    int const shown = !format.isTwelveHour() ? hour : (hour % 12 == 0 ? 12 : hour % 12);
    bool ok = appendFormatted(out, hourFormat, shown) && out.append(sep, 1) &&
              appendFormatted(out, "%02d", minute);
    if (ok && second)
        ok = out.append(sep, 1) && appendFormatted(out, "%02d", *second);
    if (ok && format.isTwelveHour())
        ok = out.append(hour < 12 ? "am" : "pm");
    return ok;
}

bool isLetterPair(String const& text, unsigned short pos, char upper)
{
    if (text.currLen() < pos + 2)
        return false;
    char const first = text[pos];
    char const second = text[pos + 1];
    return (first == upper || first == upper + ('a' - 'A')) && (second == 'M' || second == 'm');
}

}  // namespace

bool DateTimeFormatterC::date2Str(DateTimeC const& dt, ArDateFormatEnuC const& format, HeapStr& out)
{
    return dt.toStr(out, ConstStr(datePattern(format)));
}

bool DateTimeFormatterC::date2Str(DateC const& date, ArDateFormatEnuC const& format, HeapStr& out)
{
    return date2Str(DateTimeC(date.getYear(), date.getMonth(), date.getDay(), 0, 0, 0, 0), format, out);
}

bool DateTimeFormatterC::time2Str(DateTimeC const& dt, ArTimeFormatEnuC const& format, HeapStr& out,
                                  char sep)
{
    return appendTime(out, format, sep, dt.getHour(), dt.getMinute(), "%2d", nullptr);
}

bool DateTimeFormatterC::time2Str(TimeC const& time, ArTimeFormatEnuC const& format, HeapStr& out,
                                  char sep, bool withSeconds)
{
    int const second = time.getSecond();
    return appendTime(out, format, sep, time.getHour(), time.getMinute(),
                      withSeconds ? "%02.2d" : "%2d", withSeconds ? &second : nullptr);
}

bool DateTimeFormatterC::dateTime2Str(DateTimeC const& dt, ArDateFormatEnuC const& dateFormat,
                                      ArTimeFormatEnuC const& timeFormat, HeapStr& out, char sep)
{
    return date2Str(dt, dateFormat, out) && out.append(' ', 1) && time2Str(dt, timeFormat, out, sep);
}

bool DateTimeFormatterC::str2Date(String const& text, ArDateFormatEnuC const& format,
                                  unsigned short& y, unsigned char& m, unsigned char& d)
{
    bool const monthFirst = format == ArDateFormatEnuC::MonthDayYearSlashes;
    bool const parsed = datetime__readField(text, 0, 2, monthFirst ? m : d) &&
                        datetime__readField(text, 3, 2, monthFirst ? d : m) && datetime__readField(text, 6, 4, y);
    if (!parsed) {
        y = 0;
        m = 0;
        d = 0;
    }
    return parsed;
}

bool DateTimeFormatterC::str2Time(String const& text, unsigned char& h, unsigned char& mi,
                                  unsigned short& used)
{
    if (!datetime__readField(text, 0, 2, h) || !datetime__readField(text, 3, 2, mi)) {
        h = 0;
        mi = 0;
        used = 0;
        return false;
    }
    used = 5;
    if (isLetterPair(text, 5, 'P')) {
        if (h < 12)
            h += 12;
        used = 7;
    } else if (isLetterPair(text, 5, 'A')) {
        if (h >= 12)
            h -= 12;
        used = 7;
    }
    return true;
}

bool DateTimeFormatterC::str2DateTime(String const& text, ArDateFormatEnuC const& format,
                                      DateTimeC& out, unsigned short& used)
{
    unsigned short y, timeUsed;
    unsigned char m, d, h, mi;
    used = 0;
    if (!str2Date(text, format, y, m, d) || !str2Time(ConstStr(text, String::noPos, 11), h, mi, timeUsed) ||
        !DateTimeC::isValid(y, m, d, h, mi, 0, 0))
        return false;
    out = DateTimeC(y, m, d, h, mi, 0, 0);
    used = 11 + timeUsed;
    return true;
}
