#include "DateTimeC.h"

#include "ArBoundsChecked.h"
#include "ConstStr.h"
#include "DateTimeField.h"

#include <cstring>

namespace {

// The calendar fields that a pattern can show.
struct Fields {
    unsigned short year;
    unsigned char month, day, hour, minute, second;
    unsigned short milliSec, microSec;
};

bool appendNumber(String& out, int value, unsigned short width)
{
    char field[20];
    snprintf_s(field, sizeof field, "%0*i", static_cast<int>(width), value);
    return out.append(field);
}

bool appendRun(String& out, char c, unsigned short width, Fields const& f)
{
    switch (c) {
    case 'y':
    case 'Y':
        return width == 2 ? appendNumber(out, f.year % 100, 2) : appendNumber(out, f.year, width);
    case 'm':
    case 'M': {
        if (width <= 2)
            return appendNumber(out, f.month, width);
        char const* name = DateTimeC::MonthNames[f.month >= 1 && f.month <= 12 ? f.month - 1 : 0];
        unsigned short const n = static_cast<unsigned short>(std::strlen(name));
        return out.append(name, width < n ? width : n);
    }
    case 'd':
    case 'D':
        return appendNumber(out, f.day, width);
    case 'h':
    case 'H':
        return appendNumber(out, f.hour, width);
    case 'o':
    case 'O':
        return appendNumber(out, f.hour % 12 == 0 ? 12 : f.hour % 12, width);
    case 'i':
    case 'I':
        return appendNumber(out, f.minute, width);
    case 's':
    case 'S':
        return appendNumber(out, f.second, width);
    case 't':
    case 'T':
        return appendNumber(out, f.milliSec, width);
    case 'u':
    case 'U':
        return appendNumber(out, f.microSec, width);
    case 'A':
        return out.append(f.hour < 12 ? "AM" : "PM");
    case 'a':
        return out.append(f.hour < 12 ? "am" : "pm");
    case '0':
        return true;
    default:
        return out.append(c, width);
    }
}

}  // namespace

bool DateTimeC::toStr(String& out, String const& pattern) const
{
    out.setEmpty();
    Fields f;
    getDate(f.year, f.month, f.day);
    f.hour = getHour();
    f.minute = getMinute();
    f.second = getSecond();
    f.milliSec = getMilliSec();
    f.microSec = getMicroSec();
    unsigned short const len = pattern.currLen();
    for (unsigned short i = 0; i < len;) {
        char const c = pattern[i];
        unsigned short width = 1;
        while (i + width < len && pattern[i + width] == c)
            ++width;
        if (!appendRun(out, c, width, f))
            return false;
        i += width;
    }
    return true;
}

bool DateTimeC::toStr(String& out) const
{
    return toStr(out, ConstStr("yyyy:mm:dd hh:ii:ss.ttt.uuu"));
}

bool DateTimeC::fromStr(String const& text)
{
    unsigned short y, ms, us;
    unsigned char m, d, h, mi, s;
    bool const parsed = datetime__readField(text, 0, 4, y) && datetime__readField(text, 5, 2, m) &&
                        datetime__readField(text, 8, 2, d) && datetime__readField(text, 11, 2, h) &&
                        datetime__readField(text, 14, 2, mi) && datetime__readField(text, 17, 2, s) &&
                        datetime__readField(text, 20, 3, ms) && datetime__readField(text, 24, 3, us);
    if (parsed)
        setFields(y, m, d, h, mi, s, ms * 1000u + us);
    return parsed;
}
