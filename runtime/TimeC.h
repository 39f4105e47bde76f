#pragma once
// Time of day.

class TimeC {
public:
    TimeC() = default;
    TimeC(unsigned char hour, unsigned char minute, unsigned char second)
        : hour_(hour), minute_(minute), second_(second)
    {
    }

    unsigned char getHour() const { return hour_; }
    unsigned char getMinute() const { return minute_; }
    unsigned char getSecond() const { return second_; }

private:
    unsigned char hour_ = 0;
    unsigned char minute_ = 0;
    unsigned char second_ = 0;
};
