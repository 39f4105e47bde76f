#pragma once
// Calendar date.

class DateC {
public:
    DateC() = default;
    DateC(unsigned char day, unsigned char month, unsigned short year)
        : day_(day), month_(month), year_(year)
    {
    }

    unsigned char getDay() const { return day_; }
    unsigned char getMonth() const { return month_; }
    unsigned short getYear() const { return year_; }

private:
    unsigned char day_ = 0;
    unsigned char month_ = 0;
    unsigned short year_ = 0;
};
