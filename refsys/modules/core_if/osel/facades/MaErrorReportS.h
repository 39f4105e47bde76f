#pragma once
// The error report 0x1101, 352 bytes, host byte order. Bytes not named are
// not written.

#include <cstddef>
#include <cstdint>

struct MaErrorReportS {
    uint32_t sigNo;
    uint32_t unused4;
    uint32_t severity;
    uint16_t code;  // 0 travels as 0xFFFF
    uint16_t unused14;
    uint32_t param1;
    uint32_t param2;
    uint32_t param3;
    uint32_t unused28;
    unsigned char data1[128];  // caller data, or 16 return addresses
    uint8_t skippedLevels;     // always 2
    uint8_t unused161;
    uint16_t node;
    uint32_t unused164;
    unsigned char data2[160];  // caller data, or 20 return addresses
    uint32_t tid;
    char program[5];
    char unused337[3];
    uint32_t entry;
    uint32_t textStart;
    uint32_t textEnd;
};

enum : uint32_t { MaSigErrorReport = 0x1101 };

static_assert(sizeof(MaErrorReportS) == 352, "error report size");
static_assert(offsetof(MaErrorReportS, skippedLevels) == 160, "skip count");
static_assert(offsetof(MaErrorReportS, node) == 162, "node");
static_assert(offsetof(MaErrorReportS, data2) == 168, "second block");
static_assert(offsetof(MaErrorReportS, tid) == 328, "thread");
static_assert(offsetof(MaErrorReportS, program) == 332, "program");
static_assert(offsetof(MaErrorReportS, entry) == 340, "entry");
