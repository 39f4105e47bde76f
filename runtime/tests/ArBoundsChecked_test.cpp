#include "ArBoundsChecked.h"

#include "support/ArReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace ArBoundsChecked_test {

void expectOneViolation(ArReportRecorder const& recorder, unsigned functionCode,
                        unsigned long long dmax, unsigned long long third)
{
    recorder.expectOnly({'W', 62, 0, functionCode, dmax, third, 0xFFFF, false});
}

TEST(ArBoundsChecked, StrnlenCountsUpToTheLimit)
{
    EXPECT_EQ(strnlen_s("abc", 2), 2u);
    EXPECT_EQ(strnlen_s("abc", 3), 3u);
    EXPECT_EQ(strnlen_s("abc", 10), 3u);
    EXPECT_EQ(strnlen_s(nullptr, 10), 0u);
}

// One text function call into a 16-byte destination that starts as "xy".
struct TextCase {
    char const* name;
    std::function<int(char* dest)> call;
    int answer;
    char const* result;
    unsigned functionCode;  // 0: no report
    unsigned long long dmax;
    unsigned long long third;
};

TEST(ArBoundsChecked, TextFunctionsCopyOrEmptyAndReport)
{
    const TextCase cases[] = {
        {"strcpy fits", [](char* d) { return strcpy_s(d, 6, "hello"); }, 0, "hello", 0, 0, 0},
        {"strcpy no room for NUL", [](char* d) { return strcpy_s(d, 5, "hello"); }, 1, "",
         0x06070103, 5, 5},
        {"strcpy long source", [](char* d) { return strcpy_s(d, 4, "abcdefgh"); }, 1, "",
         0x06070103, 4, 8},
        {"strcpy null source", [](char* d) { return strcpy_s(d, 4, nullptr); }, 1, "",
         0x06070103, 4, 0},
        {"strcpy size too large", [](char* d) { return strcpy_s(d, 0x80000000ull, "a"); }, 1, "",
         0x06070103, 0x80000000ull, 1},
        {"strncpy cut by n", [](char* d) { return strncpy_s(d, 4, "abcdefgh", 3); }, 0, "abc", 0,
         0, 0},
        {"strncpy whole short source", [](char* d) { return strncpy_s(d, 8, "abc", 20); }, 0,
         "abc", 0, 0, 0},
        {"strncpy would not fit", [](char* d) { return strncpy_s(d, 4, "abcdefgh", 4); }, 1, "",
         0x06070104, 4, 8},
        {"strncpy dmax 0", [](char* d) { return strncpy_s(d, 0, "abc", 1); }, 1, "xy",
         0x06070104, 0, 3},
        {"strcat fits", [](char* d) { return strcat_s(d, 6, "abc"); }, 0, "xyabc", 0, 0, 0},
        {"strcat too long", [](char* d) { return strcat_s(d, 5, "abc"); }, 1, "", 0x06070201, 5,
         3},
        {"strcat no NUL within dmax", [](char* d) { return strcat_s(d, 2, "a"); }, 1, "",
         0x06070201, 2, 1},
        {"strncat cut by n", [](char* d) { return strncat_s(d, 5, "abcdef", 2); }, 0, "xyab", 0,
         0, 0},
        {"strncat whole source", [](char* d) { return strncat_s(d, 6, "abc", 10); }, 0, "xyabc",
         0, 0, 0},
        {"strncat too long", [](char* d) { return strncat_s(d, 5, "abcdef", 3); }, 1, "",
         0x06070202, 5, 6},
        {"strncat null source", [](char* d) { return strncat_s(d, 5, nullptr, 3); }, 1, "",
         0x06070202, 5, 0},
    };
    for (TextCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ArReportRecorder recorder;
        char dest[16] = "xy";
        EXPECT_EQ(c.call(dest), c.answer);
        EXPECT_STREQ(dest, c.result);
        if (c.functionCode == 0)
            EXPECT_TRUE(recorder.reports().empty());
        else
            expectOneViolation(recorder, c.functionCode, c.dmax, c.third);
    }
}

TEST(ArBoundsChecked, NullDestinationIsReportedAndLeftAlone)
{
    ArReportRecorder recorder;
    EXPECT_EQ(strcpy_s(nullptr, 4, "abc"), 1);
    EXPECT_EQ(memcpy_s(nullptr, 4, "abc", 2), 1);
    EXPECT_EQ(recorder.reports().size(), 2u);
}

TEST(ArBoundsChecked, OverlappingTextIsRefused)
{
    ArReportRecorder recorder;
    char buffer[16] = "abcdef";
    EXPECT_EQ(strcpy_s(buffer + 2, 8, buffer), 1);
    expectOneViolation(recorder, 0x06070103, 8, 6);
}

TEST(ArBoundsChecked, MemcpyZeroesTheDestinationOnViolation)
{
    ArReportRecorder recorder;
    unsigned char dest[4] = {1, 2, 3, 4};
    unsigned char const src[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(memcpy_s(dest, sizeof dest, src, sizeof src), 1);
    for (unsigned char b : dest)
        EXPECT_EQ(b, 0);
    expectOneViolation(recorder, 0x06070101, 4, 8);
}

TEST(ArBoundsChecked, OnlyMemmoveAcceptsOverlappingAreas)
{
    ArReportRecorder recorder;
    unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(memmove_s(bytes + 2, 6, bytes, 4), 0);
    unsigned char const moved[8] = {1, 2, 1, 2, 3, 4, 7, 8};
    EXPECT_EQ(std::memcmp(bytes, moved, 8), 0);
    EXPECT_TRUE(recorder.reports().empty());

    EXPECT_EQ(memcpy_s(bytes + 2, 6, bytes, 4), 1);
    unsigned char const zeroedTail[8] = {1, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, zeroedTail, 8), 0);
    expectOneViolation(recorder, 0x06070101, 6, 4);
}

TEST(ArBoundsChecked, SnprintfCutsWithoutReport)
{
    ArReportRecorder recorder;
    std::string const forty(40, 'x');
    char dest[10];
    EXPECT_EQ(snprintf_s(dest, sizeof dest, "%s", forty.c_str()), 40);
    EXPECT_EQ(std::string(dest), std::string(9, 'x'));
    EXPECT_TRUE(recorder.reports().empty());

    EXPECT_EQ(snprintf_s(dest, 0x80000000ull, "%d", 1), 0);
    EXPECT_STREQ(dest, "");
    expectOneViolation(recorder, 0x06050305, 0x80000000ull, 0);
}

TEST(ArBoundsChecked, SprintfFormatsOnlyWhatFitsWhole)
{
    ArReportRecorder recorder;
    std::string const forty(40, 'x');
    char small[10] = "old";
    EXPECT_EQ(sprintf_s(small, sizeof small, "%s", forty.c_str()), 0);
    EXPECT_STREQ(small, "");
    expectOneViolation(recorder, 0x06050306, 10, 41);

    // Longer than the measuring scratch, so the arguments are walked twice.
    recorder.clear();
    char large[64];
    EXPECT_EQ(sprintf_s(large, sizeof large, "%s-%d", forty.c_str(), 12345), 46);
    EXPECT_EQ(std::string(large), forty + "-12345");
    EXPECT_TRUE(recorder.reports().empty());
}

}  // namespace
