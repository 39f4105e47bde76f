#include "String.h"

#include <cstdlib>

namespace {

unsigned char byteOf(char c)
{
    return static_cast<unsigned char>(c);
}

bool inRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

void shift(char& c, int by)
{
    c = static_cast<char>(byteOf(c) + by);
}

// Latin-1 0xC0..0xFF without accents; 0 where the byte stays.
constexpr char const accentFree[65] =
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYP\0"
    "aaaaaaaceeeeiiiidnooooo\0ouuuuypy";

// ISO 8859-7 letters by the Latin key that types them, 'A'..'Z'; 0 for none.
constexpr unsigned char greekOfLatin[26] = {
    0xC1, 0xC2, 0xD8, 0xC4, 0xC5, 0xD6, 0xC3, 0xC7, 0xC9, 0xCE, 0xCA, 0xCB, 0xCC,
    0xCD, 0xCF, 0xD0, 0x00, 0xD1, 0xD3, 0xD4, 0xC8, 0xD9, 0x00, 0xD7, 0xD5, 0xC6,
};
constexpr unsigned char finalSigma = 0xF2;

// GSM default alphabet where it differs from ASCII; a blank where Latin-1
// has no such character (Greek capitals, the escape to the extension table).
constexpr unsigned char gsmLow[32] = {
    '@',  0xA3, '$',  0xA5, 0xE8, 0xE9, 0xF9, 0xEC, 0xF2, 0xC7, 0x0A, 0xD8, 0xF8, 0x0D, 0xC5, 0xE5,
    ' ',  '_',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  0xC6, 0xE6, 0xDF, 0xC9,
};

struct GsmSign {
    unsigned char code, latin1;
};
constexpr GsmSign gsmHigh[] = {
    {0x24, 0xA4}, {0x40, 0xA1}, {0x5B, 0xC4}, {0x5C, 0xD6}, {0x5D, 0xD1}, {0x5E, 0xDC}, {0x5F, 0xA7},
    {0x60, 0xBF}, {0x7B, 0xE4}, {0x7C, 0xF6}, {0x7D, 0xF1}, {0x7E, 0xFC}, {0x7F, 0xE0},
};

}  // namespace

void String::toUpperChar(char& c)
{
    unsigned char x = byteOf(c);
    if (inRange(x, 'a', 'z') || inRange(x, 0xE0, 0xF6) || inRange(x, 0xF8, 0xFE)) shift(c, -0x20);
}

void String::toLowerChar(char& c)
{
    unsigned char x = byteOf(c);
    if (inRange(x, 'A', 'Z') || inRange(x, 0xC0, 0xD6) || inRange(x, 0xD8, 0xDE)) shift(c, 0x20);
}

void String::toUpperCharCyrillic(char& c)
{
    unsigned char x = byteOf(c);
    if (inRange(x, 'a', 'z') || x >= 0xE0) shift(c, -0x20);
    else if (x == 0xB8) c = static_cast<char>(0xA8);
}

void String::toLowerCharCyrillic(char& c)
{
    unsigned char x = byteOf(c);
    if (inRange(x, 'A', 'Z') || inRange(x, 0xC0, 0xDF)) shift(c, 0x20);
    else if (x == 0xA8) c = static_cast<char>(0xB8);
}

void String::toUpperCharGreek(char& c)
{
    unsigned char x = byteOf(c);
    if (x == finalSigma) c = static_cast<char>(0xD3);
    else if (inRange(x, 'a', 'z') || inRange(x, 0xE1, 0xF9)) shift(c, -0x20);
}

void String::toLowerCharGreek(char& c)
{
    unsigned char x = byteOf(c);
    if (inRange(x, 'A', 'Z') || inRange(x, 0xC1, 0xD1) || inRange(x, 0xD3, 0xD9)) shift(c, 0x20);
}

void String::stripAccentsChar(char& c)
{
    unsigned char x = byteOf(c);
    if (x >= 0xC0 && accentFree[x - 0xC0]) c = accentFree[x - 0xC0];
}

void String::latinToGreekChar(char& c)
{
    unsigned char x = byteOf(c);
    if (x == 'w') c = static_cast<char>(finalSigma);
    else if (inRange(x, 'A', 'Z') && greekOfLatin[x - 'A']) c = static_cast<char>(greekOfLatin[x - 'A']);
    else if (inRange(x, 'a', 'z') && greekOfLatin[x - 'a']) c = static_cast<char>(greekOfLatin[x - 'a'] + 0x20);
}

void String::greekToLatinChar(char& c)
{
    unsigned char x = byteOf(c);
    if (x == finalSigma) {
        c = 'w';
        return;
    }
    for (unsigned char i = 0; i < 26; ++i) {
        if (!greekOfLatin[i]) continue;
        if (x == greekOfLatin[i]) c = static_cast<char>('A' + i);
        else if (x == greekOfLatin[i] + 0x20) c = static_cast<char>('a' + i);
        else continue;
        return;
    }
}

void String::gsm7BitToLatin1(char& c)
{
    unsigned char x = byteOf(c);
    if (x < 0x20) {
        c = static_cast<char>(gsmLow[x]);
        return;
    }
    for (GsmSign const& sign : gsmHigh) {
        if (sign.code == x) c = static_cast<char>(sign.latin1);
    }
}

unsigned char String::matchForm(char c, MatchEnu mode)
{
    switch (mode) {
    case matchNoCase: toUpperChar(c); break;
    case matchNoCaseCyrillic: toUpperCharCyrillic(c); break;
    case matchNoCaseGreek: toUpperCharGreek(c); break;
    case matchNoCaseNoAccents:
        toUpperChar(c);
        stripAccentsChar(c);
        break;
    case matchNoAccents: stripAccentsChar(c); break;
    default: break;
    }
    return byteOf(c);
}

bool String::cmpChars(char a, char b, MatchEnu mode)
{
    return matchForm(a, mode) == matchForm(b, mode);
}

void String::applyToChars(void (*rule)(char&))
{
    if (type_ == constStr) return;
    for (unsigned short i = 0; i < len_; ++i) rule(chars_[i]);
}

void String::toUpper() { applyToChars(toUpperChar); }
void String::toLower() { applyToChars(toLowerChar); }
void String::toUpperCyrillic() { applyToChars(toUpperCharCyrillic); }
void String::toLowerCyrillic() { applyToChars(toLowerCharCyrillic); }
void String::toUpperGreek() { applyToChars(toUpperCharGreek); }
void String::toLowerGreek() { applyToChars(toLowerCharGreek); }
void String::stripAccents() { applyToChars(stripAccentsChar); }
void String::greekToLatin() { applyToChars(greekToLatinChar); }
void String::latinToGreek() { applyToChars(latinToGreekChar); }

// Character j takes the seven bits from bit 7 * j of the octets, least
// significant first; the bits never reach past the last octet.
bool String::append7BitChars(char const* octets, unsigned short count)
{
    if (count == 0) return true;
    unsigned int chars = count * 8u / 7u;
    unsigned char last = byteOf(octets[count - 1]);
    if (count % 7 == 0 && (last >> 1) == 0x0D) --chars;
    if (type_ == constStr || !hasRoom(len_ + chars)) return false;
    for (unsigned int j = 0; j < chars; ++j) {
        unsigned int bit = 7 * j;
        unsigned int octet = bit / 8;
        unsigned int offset = bit % 8;
        unsigned int bits = byteOf(octets[octet]) >> offset;
        if (offset > 1) bits |= byteOf(octets[octet + 1]) << (8 - offset);
        char c = static_cast<char>(bits & 0x7F);
        gsm7BitToLatin1(c);
        chars_[len_ + j] = c;
    }
    setLen(len_ + chars);
    return true;
}
