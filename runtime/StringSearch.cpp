#include "String.h"
#include "StringText.h"

#include <cstring>

using stringText::textLen;

namespace {

int compareChars(char const* own, unsigned int ownLen, char const* other, unsigned int otherLen,
                 String::MatchEnu mode, unsigned short n)
{
    unsigned int m = n;
    if (ownLen < m) m = ownLen;
    if (otherLen < m) m = otherLen;
    unsigned int i = 0;
    for (; i < m; ++i) {
        unsigned char a = String::matchForm(own[i], mode);
        unsigned char b = String::matchForm(other[i], mode);
        if (a != b) return a < b ? -1 : 1;
    }
    if (i == n) return 0;
    if (otherLen > m) return -1;
    return ownLen > m ? 1 : 0;
}

bool matchesAt(char const* hay, char const* needle, unsigned int needleLen, String::MatchEnu mode)
{
    for (unsigned int k = 0; k < needleLen; ++k) {
        if (!String::cmpChars(hay[k], needle[k], mode)) return false;
    }
    return true;
}

}  // namespace

int String::compare(String const& other, MatchEnu mode, unsigned short n) const
{
    return compareChars(chars_, len_, other.chars_, other.len_, mode, n);
}

int String::compare(char const* text, MatchEnu mode, unsigned short n) const
{
    // Reading one character past the own length tells whether the text goes on.
    unsigned int bound = (n < len_ ? n : len_) + 1u;
    return compareChars(chars_, len_, text, textLen(text, bound), mode, n);
}

bool String::operator==(String const& s) const
{
    return len_ == s.len_ && (len_ == 0 || memcmp(chars_, s.chars_, len_) == 0);
}

bool String::operator==(char const* t) const
{
    return textLen(t, len_ + 1u) == len_ && (len_ == 0 || memcmp(chars_, t, len_) == 0);
}

bool String::operator!=(String const& s) const { return !(*this == s); }
bool String::operator!=(char const* t) const { return !(*this == t); }
bool String::operator<(String const& s) const { return compare(s) < 0; }
bool String::operator<(char const* t) const { return compare(t) < 0; }
bool String::operator<=(String const& s) const { return compare(s) <= 0; }
bool String::operator<=(char const* t) const { return compare(t) <= 0; }
bool String::operator>(String const& s) const { return compare(s) > 0; }
bool String::operator>(char const* t) const { return compare(t) > 0; }
bool String::operator>=(String const& s) const { return compare(s) >= 0; }
bool String::operator>=(char const* t) const { return compare(t) >= 0; }

unsigned short String::findChars(char const* needle, unsigned int n, MatchEnu mode, unsigned short start) const
{
    if (n == 0 || start >= len_ || n > len_) return noPos;
    for (unsigned int at = start; at + n <= len_; ++at) {
        if (matchesAt(chars_ + at, needle, n, mode)) return at;
    }
    return noPos;
}

unsigned short String::findLastChars(char const* needle, unsigned int n, MatchEnu mode) const
{
    if (n == 0 || n > len_) return noPos;
    for (unsigned int at = len_ - n + 1; at-- > 0;) {
        if (matchesAt(chars_ + at, needle, n, mode)) return at;
    }
    return noPos;
}

unsigned short String::find(String const& needle, MatchEnu mode, unsigned short start) const
{
    return findChars(needle.chars_, needle.len_, mode, start);
}

unsigned short String::find(char const* needle, MatchEnu mode, unsigned short start) const
{
    return findChars(needle, textLen(needle, maxLen + 1u), mode, start);
}

unsigned short String::find(char c, MatchEnu mode, unsigned short start) const
{
    return findChars(&c, 1, mode, start);
}

unsigned short String::findFirst(String const& needle, MatchEnu mode) const { return find(needle, mode, 0); }
unsigned short String::findFirst(char const* needle, MatchEnu mode) const { return find(needle, mode, 0); }
unsigned short String::findFirst(char c, MatchEnu mode) const { return find(c, mode, 0); }
bool String::contains(String const& needle, MatchEnu mode) const { return findFirst(needle, mode) != noPos; }
bool String::contains(char const* needle, MatchEnu mode) const { return findFirst(needle, mode) != noPos; }
bool String::contains(char c, MatchEnu mode) const { return findFirst(c, mode) != noPos; }

unsigned short String::findLast(String const& needle, MatchEnu mode) const
{
    return findLastChars(needle.chars_, needle.len_, mode);
}

unsigned short String::findLast(char const* needle, MatchEnu mode) const
{
    return findLastChars(needle, textLen(needle, maxLen + 1u), mode);
}

unsigned short String::findLast(char c, MatchEnu mode) const
{
    return findLastChars(&c, 1, mode);
}

bool String::allChars(bool (*test)(unsigned char)) const
{
    for (unsigned short i = 0; i < len_; ++i) {
        if (!test(static_cast<unsigned char>(chars_[i]))) return false;
    }
    return true;
}

namespace {

// A Latin-1 letter that has an unaccented form is one the accent removal changes.
bool isAccentedLetter(unsigned char c)
{
    char x = static_cast<char>(c);
    String::stripAccentsChar(x);
    return static_cast<unsigned char>(x) != c;
}

}  // namespace

bool String::allDigits() const
{
    return allChars(stringText::isDigit);
}

bool String::allDigitsWithDots() const
{
    return allChars([](unsigned char c) { return stringText::isDigit(c) || c == '.'; });
}

bool String::allHexDigits() const
{
    return allChars(stringText::isHexDigit);
}

bool String::allAlphaNoAccents() const
{
    return allChars(stringText::isAsciiLetter);
}

bool String::allAlphaNumNoAccents() const
{
    return allChars([](unsigned char c) { return stringText::isAsciiLetter(c) || stringText::isDigit(c); });
}

bool String::allAlpha() const
{
    return allChars([](unsigned char c) { return stringText::isAsciiLetter(c) || isAccentedLetter(c); });
}

bool String::allAlphaNum() const
{
    return allChars([](unsigned char c) {
        return stringText::isAsciiLetter(c) || stringText::isDigit(c) || isAccentedLetter(c);
    });
}
