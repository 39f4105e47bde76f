// Conversions between Latin-1 / Windows-1251 and UTF-8, with glibc's iconv
// as the oracle wherever the rules agree with the standard tables.
#include "HeapStr.h"
#include "IconvOracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HeapStrUtf8_test {

std::string bytesOf(String const& s)
{
    return std::string(s.cstr(), s.currLen());
}

HeapStr heapOf(std::string const& bytes)
{
    return HeapStr(static_cast<unsigned short>(bytes.size()), bytes.data());
}

std::string oneByte(unsigned int b)
{
    return std::string(1, static_cast<char>(b));
}

std::string allBytes()
{
    std::string s;
    for (unsigned int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

// Every code point with a two-byte UTF-8 form and every one of the
// punctuation block that starts with 0xE2.
std::vector<unsigned int> twoByteAndE2CodePoints()
{
    std::vector<unsigned int> cps;
    for (unsigned int cp = 0x80; cp < 0x800; ++cp) cps.push_back(cp);
    for (unsigned int cp = 0x2000; cp < 0x3000; ++cp) cps.push_back(cp);
    return cps;
}

TEST(Latin1Utf8, everyByteToUtf8MatchesIconv)
{
    for (unsigned int b = 0; b < 256; ++b) {
        std::string expected;
        ASSERT_TRUE(iconvConvert("UTF-8", "ISO-8859-1", oneByte(b), expected));
        HeapStr s = heapOf(oneByte(b));
        EXPECT_TRUE(s.latinToUtf8()) << b;
        EXPECT_EQ(bytesOf(s), expected) << "byte " << b;
    }
    std::string expected;
    ASSERT_TRUE(iconvConvert("UTF-8", "ISO-8859-1", allBytes(), expected));
    HeapStr s = heapOf(allBytes());
    EXPECT_TRUE(s.latinToUtf8());
    EXPECT_EQ(bytesOf(s), expected);
}

TEST(Latin1Utf8, iconvUtf8OfEveryByteComesBack)
{
    std::string utf8;
    ASSERT_TRUE(iconvConvert("UTF-8", "ISO-8859-1", allBytes(), utf8));
    HeapStr s = heapOf(utf8);
    EXPECT_TRUE(s.utf8ToLatin());
    EXPECT_EQ(bytesOf(s), allBytes());
}

TEST(Latin1Utf8, lettersOutsideLatin1BecomeOneBlank)
{
    std::vector<unsigned int> cps = twoByteAndE2CodePoints();
    for (unsigned int cp = 0x800; cp < 0x10000; cp += 0x3F) {
        if (cp < 0xD800 || cp > 0xDFFF) cps.push_back(cp);
    }
    for (unsigned int cp : cps) {
        std::string latin;
        bool known = iconvConvert("ISO-8859-1", "UTF-8", utf8Of(cp), latin);
        HeapStr s = heapOf("<" + utf8Of(cp) + ">");
        EXPECT_TRUE(s.utf8ToLatin());
        EXPECT_EQ(bytesOf(s), "<" + (known ? latin : std::string(" ")) + ">") << std::hex << cp;
    }
    HeapStr four = heapOf("a\xF0\x9F\x98\x80z");
    EXPECT_TRUE(four.utf8ToLatin());
    EXPECT_EQ(bytesOf(four), "a z");
}

TEST(Latin1Utf8, byteThatCannotStartACharacterStopsTheConversion)
{
    struct Case {
        std::string in, out;
    } const cases[] = {
        {"\x80", "\x80"},
        {"\xC3\xA9" "ab\x80\xC3\xA9", "\xE9" "ab\x80\xC3\xA9"},
        {"x\xC1\xBF", "x\xC1\xBF"},
        {"\xC3\xA9\xFEz", "\xE9\xFEz"},
        {"\xFF", "\xFF"},
    };
    for (Case const& c : cases) {
        HeapStr s = heapOf(c.in);
        EXPECT_FALSE(s.utf8ToLatin());
        EXPECT_EQ(bytesOf(s), c.out);
    }
}

TEST(Latin1Utf8, growthStopsAtTheLengthLimitLeavingTheRest)
{
    std::string text(40000, '\xE9');
    HeapStr s = heapOf(text);
    EXPECT_FALSE(s.latinToUtf8());
    ASSERT_EQ(s.currLen(), String::maxLen);
    unsigned int converted = String::maxLen - 40000;
    std::string expected;
    for (unsigned int i = 0; i < converted; ++i) expected += "\xC3\xA9";
    expected += std::string(40000 - converted, '\xE9');
    EXPECT_EQ(bytesOf(s), expected);
}

TEST(Cp1251Utf8, everyByteToUtf8MatchesIconvExceptTheUndefined0x98)
{
    for (unsigned int b = 0; b < 256; ++b) {
        std::string expected;
        bool defined = iconvConvert("UTF-8", "CP1251", oneByte(b), expected);
        HeapStr s = heapOf(oneByte(b));
        EXPECT_TRUE(s.cp1251ToUtf8()) << b;
        if (b == 0x98) {
            // Undefined in the code page: iconv refuses it, the conversion drops it.
            EXPECT_FALSE(defined);
            EXPECT_EQ(bytesOf(s), "");
        } else {
            ASSERT_TRUE(defined) << b;
            EXPECT_EQ(bytesOf(s), expected) << "byte " << b;
        }
    }
    HeapStr dropped = heapOf("\x98\xC0");
    EXPECT_TRUE(dropped.cp1251ToUtf8());
    EXPECT_EQ(bytesOf(dropped), "\xD0\x90");
}

TEST(Cp1251Utf8, iconvUtf8OfEveryDefinedByteComesBack)
{
    std::string page;
    for (unsigned int b = 0; b < 256; ++b) {
        if (b != 0x98) page += static_cast<char>(b);
    }
    std::string utf8;
    ASSERT_TRUE(iconvConvert("UTF-8", "CP1251", page, utf8));
    HeapStr s = heapOf(utf8);
    EXPECT_TRUE(s.utf8ToCp1251());
    EXPECT_EQ(bytesOf(s), page);
}

TEST(Cp1251Utf8, charactersTheCodePageLacks)
{
    for (unsigned int cp : twoByteAndE2CodePoints()) {
        std::string cp1251;
        bool known = iconvConvert("CP1251", "UTF-8", utf8Of(cp), cp1251);
        HeapStr s = heapOf("<" + utf8Of(cp) + ">");
        EXPECT_TRUE(s.utf8ToCp1251());
        std::string expected = known ? cp1251 : " ";
        if (!known && cp < 0xC0) {
            // A 0xC2 pair always becomes its second byte, even where
            // Windows-1251 has another letter at that byte.
            expected = oneByte(cp);
        }
        EXPECT_EQ(bytesOf(s), "<" + expected + ">") << std::hex << cp;
    }
}

TEST(Cp1251Utf8, otherLeadBytesAndTheStop)
{
    struct Case {
        std::string in, out;
        bool whole;
    } const cases[] = {
        {"\xD0\x81", "\xA8", true},
        {"\xE2\x84\x96", "\xB9", true},
        {"\xD0\x80", " ", true},
        {"a\xC3\xA9z", "a z", true},
        {"a\x85z", "a ", true},  // a stray continuation byte swallows the next byte
        {"a\xE0\xA4\xB9z", "a z", true},
        {"a\xF0\x9F\x98\x80z", "a z", true},
        {"a\xFE\xD0\x90", "a\xFE\xD0\x90", false},
        {"\xD0\x90\xFF", "\xC0\xFF", false},
    };
    for (Case const& c : cases) {
        HeapStr s = heapOf(c.in);
        EXPECT_EQ(s.utf8ToCp1251(), c.whole) << c.in;
        EXPECT_EQ(bytesOf(s), c.out) << c.in;
    }
}

TEST(Utf8ToSingleByte, sequenceCutOffByTheEndNeverReadsPastIt)
{
    // The bytes behind each string's length look like the missing bytes.
    char const latin[] = "ab\xC3\xA9\xE0\xA9\xA9";
    char const cyrillic[] = "a\xD0\x90\xE2\x84\x96\xF0\x9F\x98";
    struct Case {
        bool (HeapStr::*convert)();
        char const* buffer;
        unsigned short len;
        std::string out;
    } const cases[] = {
        {&HeapStr::utf8ToLatin, latin, 3, "ab"},          // a two-byte lead alone is dropped
        {&HeapStr::utf8ToLatin, latin, 5, "ab\xE9 "},     // a three-byte lead alone is one blank
        {&HeapStr::utf8ToLatin, latin, 6, "ab\xE9 "},
        {&HeapStr::utf8ToCp1251, cyrillic, 2, "a"},
        {&HeapStr::utf8ToCp1251, cyrillic, 4, "a\xC0"},   // 0xE2 alone
        {&HeapStr::utf8ToCp1251, cyrillic, 5, "a\xC0"},   // 0xE2 with one of its two bytes
        {&HeapStr::utf8ToCp1251, cyrillic, 7, "a\xC0\xB9 "},
        {&HeapStr::utf8ToCp1251, cyrillic, 8, "a\xC0\xB9 "},
    };
    for (Case const& c : cases) {
        HeapStr s(c.len, c.buffer);
        EXPECT_TRUE((s.*c.convert)());
        EXPECT_EQ(bytesOf(s), c.out) << c.buffer << " " << c.len;
    }
}

TEST(Cp1251Utf8, growthStopsAtTheLengthLimitLeavingTheRest)
{
    // 0x85 (ellipsis) takes three bytes in UTF-8.
    std::string text(30000, '\x85');
    HeapStr s = heapOf(text);
    EXPECT_FALSE(s.cp1251ToUtf8());
    unsigned int converted = (String::maxLen - 30000) / 2;
    std::string expected;
    for (unsigned int i = 0; i < converted; ++i) expected += "\xE2\x80\xA6";
    expected += std::string(30000 - converted, '\x85');
    EXPECT_EQ(bytesOf(s), expected);
}

}  // namespace
