#pragma once
// Date and time records as signals carry them, in host byte order.

struct SysDateRec {
    unsigned short year;  // full year, such as 2024
    unsigned char month;  // 1-12
    unsigned char day;    // 1-31
};

struct SysTimeRec {
    unsigned char hour;  // 0-23
    unsigned char minute;
    unsigned char second;
    unsigned char spare;
    unsigned short milliSec;
};

struct SysDateTimeRec {
    unsigned short year;
    unsigned char month;
    unsigned char day;
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char spare;
    unsigned short milliSec;
};
