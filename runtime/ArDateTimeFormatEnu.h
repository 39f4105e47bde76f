#pragma once
// The exchange's date and time display formats, one byte each.

class ArDateFormatEnuC {
public:
    enum Values : unsigned char {
        DayMonthYearDots = 0,     // "dd.mm.yyyy"; also every unknown value
        MonthDayYearSlashes = 1,  // "mm/dd/yyyy"
        DayMonthYearSlashes = 2,  // "dd/mm/yyyy"
    };

    ArDateFormatEnuC(unsigned char value = DayMonthYearDots) : value_(value) {}

    bool operator==(Values v) const { return value_ == v; }
    operator unsigned char() const { return value_; }

private:
    unsigned char value_;
};

class ArTimeFormatEnuC {
public:
    enum Values : unsigned char {
        TwelveHour = 0,      // with "am" and "pm"
        TwentyFourHour = 1,  // also every other value
    };

    ArTimeFormatEnuC(unsigned char value = TwentyFourHour) : value_(value) {}

    bool operator==(Values v) const { return value_ == v; }
    bool isTwelveHour() const { return value_ == TwelveHour; }

private:
    unsigned char value_;
};
