// Numbers to and from text at the limits of each width.
#include "ConstStr.h"
#include "HeapStr.h"

#include "support/StringBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace StringNumbers_test {

template <typename T>
struct Parse {
    char const* text;
    bool ok;
    T value;
};

template <typename T>
void expectToInt(Parse<T> const& c)
{
    T v = 99;
    EXPECT_EQ(ConstStr(c.text).toInt(v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
}

template <typename T>
void expectToHex(Parse<T> const& c)
{
    T v = 99;
    EXPECT_EQ(ConstStr(c.text).toHex(v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
}

TEST(StringNumbers, unsignedFromText)
{
    Parse<unsigned int> const u32[] = {
        {"4294967295", true, UINT_MAX}, {"4294967296", false, 0}, {"99999999999999999999", false, 0},
        {"0", true, 0}, {" 42", true, 42}, {"42 ", false, 0}, {"+7", true, 7}, {"-5", true, 5},
        {"0x1F", true, 31}, {"0XfF", true, 255}, {"0x", false, 0}, {"0xFFFFFFFF", true, UINT_MAX},
        {"0x100000000", false, 0}, {"", false, 0}, {"   ", false, 0}, {"-", false, 0}, {"+", false, 0},
        {"1a", false, 0}, {"--1", false, 0}, {" - 1", false, 0},
    };
    for (auto const& c : u32) expectToInt(c);

    Parse<unsigned short> const u16[] = {
        {"65535", true, 65535}, {"65536", false, 0}, {"0", true, 0}, {"", false, 0},
    };
    for (auto const& c : u16) expectToInt(c);

    Parse<unsigned char> const u8[] = {
        {"255", true, 255}, {"256", false, 0}, {"0xff", true, 255}, {"-1", true, 1},
    };
    for (auto const& c : u8) expectToInt(c);
}

TEST(StringNumbers, signedFromText)
{
    Parse<int> const s32[] = {
        {"-2147483648", true, INT_MIN}, {"2147483647", true, INT_MAX}, {"2147483648", false, 0},
        {"-2147483649", false, 0}, {"-0", true, 0}, {"  -12", true, -12}, {"-", false, 0},
        {"", false, 0}, {"-0x10", true, -16}, {"4294967295", false, 0}, {"12-", false, 0},
    };
    for (auto const& c : s32) expectToInt(c);

    Parse<short> const s16[] = {
        {"-32768", true, SHRT_MIN}, {"32767", true, SHRT_MAX}, {"32768", false, 0}, {"-32769", false, 0},
    };
    for (auto const& c : s16) expectToInt(c);

    Parse<signed char> const s8[] = {
        {"-128", true, -128}, {"127", true, 127}, {"128", false, 0}, {"-129", false, 0}, {"+", false, 0},
    };
    for (auto const& c : s8) expectToInt(c);
}

TEST(StringNumbers, hexFromText)
{
    Parse<unsigned int> const h32[] = {
        {"FFFFFFFF", true, UINT_MAX}, {"100000000", false, 0}, {"0x1f", true, 31}, {"1f", true, 31},
        {" ab", true, 0xAB}, {"g", false, 0}, {"", false, 0},
    };
    for (auto const& c : h32) expectToHex(c);
    Parse<unsigned short> const h16[] = {{"ffff", true, 0xFFFF}, {"10000", false, 0}};
    for (auto const& c : h16) expectToHex(c);
    Parse<unsigned char> const h8[] = {{"FF", true, 0xFF}, {"100", false, 0}};
    for (auto const& c : h8) expectToHex(c);
}

TEST(StringNumbers, decimalTextAtTheLimits)
{
    EXPECT_EQ(bytesOf(HeapStr(ULLONG_MAX)), "18446744073709551615");
    EXPECT_EQ(bytesOf(HeapStr(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(bytesOf(HeapStr(UINT_MAX)), "4294967295");
    EXPECT_EQ(bytesOf(HeapStr(INT_MIN)), "-2147483648");
    EXPECT_EQ(bytesOf(HeapStr(static_cast<short>(SHRT_MIN))), "-32768");
    EXPECT_EQ(bytesOf(HeapStr(static_cast<signed char>(-128))), "-128");
    EXPECT_EQ(bytesOf(HeapStr(static_cast<unsigned char>(255))), "255");
    EXPECT_EQ(bytesOf(HeapStr(static_cast<unsigned short>(0))), "0");

    // A fixed buffer too small for the text ends up empty.
    char buf[11];
    String fixed(10, buf);
    EXPECT_TRUE(fixed.set(UINT_MAX));
    EXPECT_EQ(bytesOf(fixed), "4294967295");
    EXPECT_FALSE(fixed.set(INT_MIN));
    EXPECT_EQ(bytesOf(fixed), "");
    EXPECT_EQ(buf[0], '\0');
    String fromCtor(static_cast<unsigned int>(12345), buf, 4);
    EXPECT_EQ(bytesOf(fromCtor), "");

    HeapStr s("x");
    s += static_cast<unsigned short>(65535);
    s += -1;
    s += ULLONG_MAX;
    EXPECT_EQ(bytesOf(s), "x65535-118446744073709551615");
}

TEST(StringNumbers, fieldsAndHexDigits)
{
    HeapStr s;
    EXPECT_TRUE(s.append(42u, 5));
    EXPECT_TRUE(s.append(-42, 2));
    EXPECT_TRUE(s.append(true, 6));
    EXPECT_TRUE(s.append(false, 0));
    EXPECT_EQ(bytesOf(s), "   42-42true  false");

    s.setEmpty();
    s.appendHex(static_cast<unsigned char>(0x0A), true);
    s.appendHex(static_cast<unsigned short>(0xBEEF));
    s.appendHex(0u, true);
    s.appendHex(ULLONG_MAX, false);
    EXPECT_EQ(bytesOf(s), "0Abeef00000000ffffffffffffffff");

    char buf[6];
    String fixed("abc", buf, 5);
    EXPECT_FALSE(fixed.append(7u, 3));
    fixed += 123456u;
    EXPECT_EQ(bytesOf(fixed), "abc");
    EXPECT_TRUE(fixed.append(7u, 2));
    EXPECT_EQ(bytesOf(fixed), "abc 7");
}

TEST(StringNumbers, fromIntFormats)
{
    HeapStr s("old");
    EXPECT_TRUE(s.fromInt("%04x", static_cast<unsigned short>(0xAB)));
    EXPECT_EQ(bytesOf(s), "00ab");
    EXPECT_TRUE(s.fromInt("%llu", ULLONG_MAX));
    EXPECT_EQ(bytesOf(s), "18446744073709551615");
    EXPECT_TRUE(s.fromInt("id=%u.", UINT_MAX));
    EXPECT_EQ(bytesOf(s), "id=4294967295.");
    EXPECT_FALSE(s.fromInt("", 5u));
    EXPECT_EQ(bytesOf(s), "");
    // A result longer than the format plus 100 bytes does not fit the block.
    EXPECT_FALSE(s.fromInt("%200u", 5u));
    EXPECT_EQ(bytesOf(s), "");

    char buf[4];
    String fixed(3, buf);
    EXPECT_FALSE(fixed.fromInt("%u", 1234u));
    EXPECT_EQ(bytesOf(fixed), "");
}

TEST(StringNumbers, incrementAndDecrement)
{
    struct Case {
        char const* text;
        bool ok;
        char const* result;
    } const up[] = {
        {"199", true, "200"}, {"0", true, "1"}, {"999", true, "1000"}, {"009", true, "010"},
        {"", false, ""}, {"12a", false, "12a"}, {"-1", false, "-1"},
    }, down[] = {
        {"100", true, "99"}, {"10", true, "9"}, {"20", true, "19"}, {"010", true, "009"},
        {"1", true, "0"}, {"11", true, "10"}, {"0", false, "0"}, {"000", false, "000"},
        {"", false, ""}, {"1x", false, "1x"},
    };
    for (Case const& c : up) {
        HeapStr s(c.text);
        EXPECT_EQ(s.increment(), c.ok) << c.text;
        EXPECT_EQ(bytesOf(s), c.result) << c.text;
    }
    for (Case const& c : down) {
        HeapStr s(c.text);
        EXPECT_EQ(s.decrement(), c.ok) << c.text;
        EXPECT_EQ(bytesOf(s), c.result) << c.text;
    }

    // No room for the new leading digit: as many nines as fit.
    char buf[4];
    String fixed("998", buf, 3);
    EXPECT_TRUE(fixed.increment());
    EXPECT_FALSE(fixed.increment());
    EXPECT_EQ(bytesOf(fixed), "999");
}

}  // namespace
