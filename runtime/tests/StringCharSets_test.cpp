// Character rules of the three code pages and the GSM 7-bit unpacking.
// Case rules are checked against the Unicode case mapping of glibc (through
// iconv and towupper/towlower); where the rules decide otherwise, the
// expected exceptions are listed.
#include "HeapStr.h"
#include "IconvOracle.h"

#include "support/StringBytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace StringCharSets_test {

// The byte's case partner in the code page by Unicode, or the byte itself.
unsigned int unicodeCaseOf(unsigned int b, char const* codePage, bool upper)
{
    std::string utf32;
    if (!iconvConvert("UTF-32LE", codePage, std::string(1, static_cast<char>(b)), utf32)) return b;
    wchar_t wc = 0;
    for (unsigned int i = 0; i < 4; ++i) wc |= static_cast<wchar_t>(static_cast<unsigned char>(utf32[i])) << (8 * i);
    wint_t mapped = upper ? std::towupper(wc) : std::towlower(wc);
    std::string back;
    if (!iconvConvert(codePage, "UTF-8", utf8Of(mapped), back)) return b;
    return static_cast<unsigned char>(back[0]);
}

// Bytes where the rule's result differs from the Unicode case mapping.
std::set<unsigned int> differencesFromUnicode(void (*rule)(char&), char const* codePage, bool upper)
{
    std::set<unsigned int> differ;
    for (unsigned int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        rule(c);
        if (static_cast<unsigned char>(c) != unicodeCaseOf(b, codePage, upper)) differ.insert(b);
    }
    return differ;
}

class CaseRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};

std::string fromUtf8(char const* codePage, std::string const& utf8)
{
    std::string out;
    EXPECT_TRUE(iconvConvert(codePage, "UTF-8", utf8, out)) << utf8;
    return out;
}

// Packs septets the way a GSM sender does, least significant bits first.
std::string pack7(std::vector<unsigned int> const& septets, unsigned int paddingSeptet = 0)
{
    std::string octets;
    unsigned int acc = 0;
    unsigned int bits = 0;
    for (unsigned int s : septets) {
        acc |= (s & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            octets += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits) octets += static_cast<char>((acc | (paddingSeptet << bits)) & 0xFF);
    return octets;
}

std::string unpack7(std::string const& octets)
{
    HeapStr s;
    EXPECT_TRUE(s.append7BitChars(octets.data(), static_cast<unsigned short>(octets.size())));
    return bytesOf(s);
}

TEST_F(CaseRules, latin1FollowsUnicodeWhereverLatin1HasThePartner)
{
    EXPECT_EQ(differencesFromUnicode(String::toUpperChar, "ISO-8859-1", true), std::set<unsigned int>{});
    EXPECT_EQ(differencesFromUnicode(String::toLowerChar, "ISO-8859-1", false), std::set<unsigned int>{});
}

TEST_F(CaseRules, cyrillicChangesOnlyTheMainAlphabetAndYo)
{
    // Serbian, Macedonian, Ukrainian and Belarusian letters in 0x80-0xBF
    // keep their case; only ё/Ё (0xB8/0xA8) change there.
    std::set<unsigned int> const lowerKept = {0x83, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
                                              0xA2, 0xB3, 0xB4, 0xBA, 0xBC, 0xBE, 0xBF};
    std::set<unsigned int> const upperKept = {0x80, 0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F,
                                              0xA1, 0xA3, 0xA5, 0xAA, 0xAF, 0xB2, 0xBD};
    EXPECT_EQ(differencesFromUnicode(String::toUpperCharCyrillic, "CP1251", true), lowerKept);
    EXPECT_EQ(differencesFromUnicode(String::toLowerCharCyrillic, "CP1251", false), upperKept);
}

TEST_F(CaseRules, greekLeavesAccentedLettersAlone)
{
    std::set<unsigned int> const lowerAccented = {0xDC, 0xDD, 0xDE, 0xDF, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE};
    std::set<unsigned int> const upperAccented = {0xB6, 0xB8, 0xB9, 0xBA, 0xBC, 0xBE, 0xBF, 0xDA, 0xDB};
    EXPECT_EQ(differencesFromUnicode(String::toUpperCharGreek, "ISO-8859-7", true), lowerAccented);
    EXPECT_EQ(differencesFromUnicode(String::toLowerCharGreek, "ISO-8859-7", false), upperAccented);
}

TEST_F(CaseRules, wholeTextsAndMatchModes)
{
    HeapStr cyr(fromUtf8("CP1251", "Привет, ёлка! Hello").c_str());
    cyr.toUpperCyrillic();
    EXPECT_EQ(bytesOf(cyr), fromUtf8("CP1251", "ПРИВЕТ, ЁЛКА! HELLO"));
    cyr.toLowerCyrillic();
    EXPECT_EQ(bytesOf(cyr), fromUtf8("CP1251", "привет, ёлка! hello"));

    HeapStr greek(fromUtf8("ISO-8859-7", "Καλημέρα κόσμος").c_str());
    greek.toUpperGreek();
    EXPECT_EQ(bytesOf(greek), fromUtf8("ISO-8859-7", "ΚΑΛΗΜέΡΑ ΚόΣΜΟΣ"));
    greek.toLowerGreek();
    EXPECT_EQ(bytesOf(greek), fromUtf8("ISO-8859-7", "καλημέρα κόσμοσ"));

    HeapStr hay(fromUtf8("CP1251", "улица Ёлкина").c_str());
    EXPECT_EQ(hay.find(fromUtf8("CP1251", "ЁЛКИНА").c_str(), String::matchNoCaseCyrillic), 6);
    EXPECT_EQ(hay.find(fromUtf8("CP1251", "ЁЛКИНА").c_str(), String::matchExact), String::noPos);
    HeapStr sigma(fromUtf8("ISO-8859-7", "ΛΟΓΟΣ").c_str());
    EXPECT_EQ(sigma.compare(fromUtf8("ISO-8859-7", "λογος").c_str(), String::matchNoCaseGreek), 0);
    EXPECT_EQ(sigma.compare(fromUtf8("ISO-8859-7", "λογοσ").c_str(), String::matchNoCaseGreek), 0);
}

TEST(CharRules, accentsAndLatinMatchModes)
{
    HeapStr s("\xC6r\xF8 \xC0\xE9\xEF\xF1\xFF \xD7\xDF\xF7");
    s.stripAccents();
    EXPECT_EQ(bytesOf(s), "Aro Aeiny \xD7\xDF\xF7");

    struct Case {
        char a, b;
        String::MatchEnu mode;
        bool equal;
    } const cases[] = {
        {'a', 'A', String::matchExact, false},
        {'a', 'A', String::matchNoCase, true},
        {'\xE9', '\xC9', String::matchNoCase, true},
        {'\xE9', 'e', String::matchNoCase, false},
        {'\xE9', 'e', String::matchNoAccents, true},
        {'\xE9', 'E', String::matchNoAccents, false},
        {'\xE9', 'E', String::matchNoCaseNoAccents, true},
        {'\xFF', 'Y', String::matchNoCaseNoAccents, false},  // 0xFF has no upper case in Latin-1
        {'\xFF', 'y', String::matchNoCaseNoAccents, false},  // 'y' is upper-cased first
        {'\xFF', '\xFF', String::matchNoCaseNoAccents, true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(String::cmpChars(c.a, c.b, c.mode), c.equal) << c.a << c.b << c.mode;
    }
    HeapStr town("M\xDCNCHEN");
    EXPECT_EQ(town.find("munchen", String::matchNoCaseNoAccents), 0);
    EXPECT_TRUE(town.allAlpha());
    EXPECT_FALSE(town.allAlphaNoAccents());
}

TEST(CharRules, greekLatinTransliterationIsExactInverse)
{
    HeapStr s("Quick brown fox jumps over the lazy dog W");
    s.latinToGreek();
    EXPECT_EQ(bytesOf(s).find_first_of("abcdefghijklmnoprstuvwxyzABCDEFGHIJKLMNOPRSTUVXYZ"), std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(s[9]), 0xF2u);  // "brown": the 'w'
    EXPECT_EQ(s[0], 'Q');
    s.greekToLatin();
    EXPECT_EQ(bytesOf(s), "Quick brown fox jumps over the lazy dog W");

    // Latin text there and back, Greek text back and there.
    for (unsigned int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        if (b < 0x80) {
            String::latinToGreekChar(c);
            String::greekToLatinChar(c);
        } else {
            String::greekToLatinChar(c);
            String::latinToGreekChar(c);
        }
        EXPECT_EQ(static_cast<unsigned char>(c), b) << b;
    }
}

TEST(Gsm7Bit, everyCodeUnpacksToItsLatin1Character)
{
    // The default alphabet in Unicode; codes whose character is outside
    // Latin-1 (Greek capitals) and the escape 0x1B give a blank.
    std::vector<unsigned int> unicode(128);
    for (unsigned int c = 0; c < 128; ++c) unicode[c] = c;
    unsigned int const special[][2] = {
        {0x00, 0x40}, {0x01, 0xA3}, {0x02, 0x24}, {0x03, 0xA5}, {0x04, 0xE8}, {0x05, 0xE9},
        {0x06, 0xF9}, {0x07, 0xEC}, {0x08, 0xF2}, {0x09, 0xC7}, {0x0B, 0xD8}, {0x0C, 0xF8},
        {0x0E, 0xC5}, {0x0F, 0xE5}, {0x10, 0x394}, {0x11, 0x5F}, {0x12, 0x3A6}, {0x13, 0x393},
        {0x14, 0x39B}, {0x15, 0x3A9}, {0x16, 0x3A0}, {0x17, 0x3A8}, {0x18, 0x3A3}, {0x19, 0x398},
        {0x1A, 0x39E}, {0x1B, 0x20}, {0x1C, 0xC6}, {0x1D, 0xE6}, {0x1E, 0xDF}, {0x1F, 0xC9},
        {0x24, 0xA4}, {0x40, 0xA1}, {0x5B, 0xC4}, {0x5C, 0xD6}, {0x5D, 0xD1}, {0x5E, 0xDC},
        {0x5F, 0xA7}, {0x60, 0xBF}, {0x7B, 0xE4}, {0x7C, 0xF6}, {0x7D, 0xF1}, {0x7E, 0xFC},
        {0x7F, 0xE0},
    };
    for (auto const& s : special) unicode[s[0]] = s[1];

    std::vector<unsigned int> codes;
    std::string expected;
    for (unsigned int c = 0; c < 128; ++c) {
        codes.push_back(c);
        expected += static_cast<char>(unicode[c] < 0x100 ? unicode[c] : ' ');
    }
    EXPECT_EQ(unpack7(pack7(codes)), expected);
    for (unsigned int b = 0x80; b < 0x100; ++b) {
        char c = static_cast<char>(b);
        String::gsm7BitToLatin1(c);
        EXPECT_EQ(static_cast<unsigned char>(c), b);
    }
}

TEST(Gsm7Bit, characterCountAndCarriageReturnPadding)
{
    std::vector<unsigned int> const seven = {'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    struct Case {
        std::string octets;
        std::string text;
    } const cases[] = {
        {"\xE8\x32\x9B\xFD\x46\x97\xD9\xEC\x37", "hellohello"},
        {pack7(seven, 0x0D), "ABCDEFG"},  // spare bits hold CR: one less
        {pack7(seven, 0x00), "ABCDEFG@"},  // zero padding reads as '@' 
        {pack7({'A', 'B', 'C', 'D', 'E', 'F', 'G', '\r'}), "ABCDEFG"},
        {pack7({'A', 'B', 'C', 'D', 'E', 'F', '\r'}, 0x0D), "ABCDEF\r"},
        {pack7({0x1B, 0x65, 'x'}), " ex"},  // escape is a blank, no extension table
        {"", ""},
    };
    for (Case const& c : cases) EXPECT_EQ(unpack7(c.octets), c.text);
}

TEST(Gsm7Bit, appendsOrLeavesTheStringUnchanged)
{
    std::string octets = pack7({'h', 'i', '!'});
    char buf[6];
    String fixed(5, buf);
    fixed.set("abc");
    EXPECT_FALSE(fixed.append7BitChars(octets.data(), 3));
    EXPECT_EQ(bytesOf(fixed), "abc");
    fixed.set("ab");
    EXPECT_TRUE(fixed.append7BitChars(octets.data(), 3));
    EXPECT_EQ(bytesOf(fixed), "abhi!");
    EXPECT_TRUE(fixed.append7BitChars(nullptr, 0));
}

}  // namespace
