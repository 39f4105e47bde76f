#include "String.h"
#include "StringText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using stringText::textLen;

namespace {

bool isInside(char const* block, unsigned int size, char const* p)
{
    auto start = reinterpret_cast<std::uintptr_t>(block);
    auto at = reinterpret_cast<std::uintptr_t>(p);
    return block && at >= start && at < start + size;
}

}  // namespace

// Inserted characters may be a view of this very string (s += s); growing
// frees the old block, so such characters are copied away first.
bool String::insertChars(char const* p, unsigned int n, unsigned short pos)
{
    if (n == 0) return true;
    if (type_ == constStr || pos > len_ || !p) return false;
    unsigned int newLen = len_ + n;
    if (newLen > maxLen) return false;
    char* copy = nullptr;
    if (isInside(chars_, cap_ + 1u, p)) {
        copy = static_cast<char*>(malloc(n));
        if (!copy) return false;
        memcpy(copy, p, n);
        p = copy;
    }
    bool fits = hasRoom(newLen);
    if (fits) {
        memmove(chars_ + pos + n, chars_ + pos, len_ - pos);
        memcpy(chars_ + pos, p, n);
        setLen(newLen);
    }
    free(copy);
    return fits;
}

bool String::appendChars(char const* p, unsigned int n)
{
    return insertChars(p, n, len_);
}

void String::appendCut(char const* p, unsigned int n)
{
    if (appendChars(p, n) || type_ == constStr) return;
    unsigned int room = cap_ - len_;
    appendChars(p, n < room ? n : room);
}

String& String::operator+=(String const& s)
{
    appendCut(s.chars_, s.len_);
    return *this;
}

String& String::operator+=(char const* t)
{
    appendCut(t, textLen(t, maxLen + 1u));
    return *this;
}

String& String::operator+=(char c)
{
    appendChars(&c, 1);
    return *this;
}

String& String::operator+=(bool b)
{
    appendChars(b ? TrueTextP : FalseTextP, b ? 4 : 5);
    return *this;
}

bool String::append(String const& s, unsigned short n)
{
    return appendChars(s.chars_, n < s.len_ ? n : s.len_);
}

bool String::append(char const* t, unsigned short n)
{
    return appendChars(t, textLen(t, n));
}

bool String::appendBlanked(char const* text, unsigned short width, bool blanksInFront)
{
    unsigned int n = strlen(text);
    unsigned int pad = width > n ? width - n : 0;
    if (type_ == constStr || !hasRoom(len_ + pad + n)) return false;
    char* at = chars_ + len_;
    if (blanksInFront) {
        memset(at, ' ', pad);
        memcpy(at + pad, text, n);
    } else {
        memcpy(at, text, n);
        memset(at + n, ' ', pad);
    }
    setLen(len_ + pad + n);
    return true;
}

bool String::append(bool b, unsigned short width)
{
    return appendBlanked(b ? TrueTextP : FalseTextP, width, false);
}

bool String::append(char c, unsigned short n)
{
    if (n == 0) return true;
    if (type_ == constStr || !hasRoom(len_ + n)) return false;
    memset(chars_ + len_, c, n);
    setLen(len_ + n);
    return true;
}

bool String::appendPadding(unsigned short n)
{
    return append(' ', n);
}

bool String::appendHexDigits(unsigned long long v, unsigned short digits, bool upper)
{
    char const* hex = upper ? HexToLatinUpper : HexToLatinLower;
    char text[16];
    for (unsigned short i = 0; i < digits; ++i) text[i] = hex[(v >> (4 * (digits - 1 - i))) & 0xF];
    return appendChars(text, digits);
}

bool String::appendHex(unsigned char v, bool upper) { return appendHexDigits(v, 2, upper); }
bool String::appendHex(unsigned short v, bool upper) { return appendHexDigits(v, 4, upper); }
bool String::appendHex(unsigned int v, bool upper) { return appendHexDigits(v, 8, upper); }
bool String::appendHex(unsigned long long v, bool upper) { return appendHexDigits(v, 16, upper); }

bool String::insert(String const& s, unsigned short pos)
{
    return insertChars(s.chars_, s.len_, pos);
}

bool String::insert(char const* t, unsigned short pos)
{
    return insertChars(t, textLen(t, maxLen + 1u), pos);
}

bool String::insert(char c, unsigned short pos)
{
    return insertChars(&c, 1, pos);
}

void String::remove(unsigned short count, unsigned short pos)
{
    if (type_ == constStr || pos >= len_) return;
    unsigned short rest = len_ - pos;
    if (count > rest) count = rest;
    memmove(chars_ + pos, chars_ + pos + count, rest - count);
    setLen(len_ - count);
}

void String::removeFirst(unsigned short n)
{
    if (n > len_) n = len_;
    if (type_ != constStr) {
        remove(n, 0);
        return;
    }
    chars_ += n;
    len_ -= n;
    cap_ = len_;
}

void String::removeLast(unsigned short n)
{
    if (n > len_) n = len_;
    setLen(len_ - n);
    if (type_ == constStr) cap_ = len_;
}

bool String::replaceChars(char const* p, unsigned int n, unsigned short pos)
{
    if (type_ == constStr || pos >= len_ || pos + n > len_) return false;
    if (n) memmove(chars_ + pos, p, n);
    return true;
}

bool String::replace(String const& s, unsigned short pos)
{
    return replaceChars(s.chars_, s.len_, pos);
}

bool String::replace(char const* t, unsigned short pos)
{
    return replaceChars(t, textLen(t, maxLen + 1u), pos);
}

bool String::replace(char c, unsigned short pos)
{
    return replaceChars(&c, 1, pos);
}

void String::keepChars(bool (*keep)(unsigned char c, char arg), char arg)
{
    if (type_ == constStr) return;
    unsigned short kept = 0;
    for (unsigned short i = 0; i < len_; ++i) {
        if (keep(static_cast<unsigned char>(chars_[i]), arg)) chars_[kept++] = chars_[i];
    }
    setLen(kept);
}

void String::strip(char c)
{
    keepChars([](unsigned char x, char arg) { return x != static_cast<unsigned char>(arg); }, c);
}

void String::stripNonDigits()
{
    keepChars([](unsigned char x, char) { return x >= '0' && x <= '9'; }, 0);
}

void String::stripNonHexDigits()
{
    keepChars([](unsigned char x, char) { return stringText::isHexDigit(x); }, 0);
}

void String::stripCtrlChars()
{
    keepChars([](unsigned char x, char) { return x >= 0x20; }, 0);
}

void String::trimHead()
{
    unsigned short n = 0;
    while (n < len_ && static_cast<unsigned char>(chars_[n]) <= 0x20) ++n;
    removeFirst(n);
}

void String::trimTail()
{
    unsigned short n = 0;
    while (n < len_ && static_cast<unsigned char>(chars_[len_ - 1 - n]) <= 0x20) ++n;
    removeLast(n);
}

void String::trim()
{
    trimHead();
    trimTail();
}
