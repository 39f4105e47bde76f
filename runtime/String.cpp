#include "String.h"
#include "StringText.h"

#include <cstdlib>
#include <cstring>

using stringText::textLen;

namespace {

struct BlockStep {
    unsigned short upTo;   // largest n served by this block
    unsigned short bytes;
};

// Few, increasingly large steps keep small strings in 16- and 48-byte blocks.
constexpr BlockStep blockSteps[] = {
    {15, 16}, {47, 48}, {127, 128}, {335, 336}, {879, 880},
    {3727, 3728}, {15791, 15792}, {String::maxLen, 65535},
};

unsigned short blockSizeFor(unsigned short n)
{
    for (BlockStep const& step : blockSteps) {
        if (n <= step.upTo) return step.bytes;
    }
    return 0;
}

unsigned short substringLen(String const& s, unsigned short n, unsigned short pos)
{
    if (pos >= s.currLen()) return 0;
    unsigned short rest = s.currLen() - pos;
    return n < rest ? n : rest;
}

}  // namespace

String::String(TypeEnu type, unsigned short len, unsigned short cap, char* chars)
    : type_(type), len_(len), cap_(cap), chars_(chars)
{
}

String::String(TypeEnu type) : String(type, 0, 0, nullptr) {}

String::String(unsigned short cap, char* buf) : String(stackStr, 0, cap, buf)
{
    buf[0] = '\0';
}

String::String(String const& s, char* buf, unsigned short cap) : String(cap, buf)
{
    setChars(s.chars_, s.len_, false);
}

String::String(String const& s, char* buf, unsigned short cap, unsigned short n, unsigned short pos)
    : String(cap, buf)
{
    unsigned short count = substringLen(s, n, pos);
    if (count) setChars(s.chars_ + pos, count, false);
}

String::String(char const* t, char* buf, unsigned short cap) : String(cap, buf)
{
    setChars(t, textLen(t, cap), false);
}

String::String(char const* t, char* buf, unsigned short cap, unsigned short n) : String(cap, buf)
{
    setChars(t, textLen(t, n < cap ? n : cap), false);
}

String::String(unsigned short n, char const* t, unsigned short cap, char* buf) : String(cap, buf)
{
    setChars(t, t ? (n < cap ? n : cap) : 0, false);
}

String::String(unsigned short v, char* buf, unsigned short cap) : String(cap, buf)
{
    set(v);
}

String::String(unsigned int v, char* buf, unsigned short cap) : String(cap, buf)
{
    set(v);
}

String::String(char c, char* buf, unsigned short cap) : String(cap, buf)
{
    setChars(&c, 1, false);
}

String::String(String const& s) : String(constStr, s.len_, s.len_, s.chars_) {}

String::String(String const& s, unsigned short n, unsigned short pos) : String(constStr)
{
    unsigned short count = substringLen(s, n, pos);
    if (count) setChars(s.chars_ + pos, count, false);
}

String::~String()
{
    chars_ = nullptr;
}

String& String::operator=(String const& s)
{
    set(s);
    return *this;
}

String& String::operator=(char const* t)
{
    set(t);
    return *this;
}

bool String::resize(unsigned short n)
{
    if (type_ != heapStr || n > maxLen) return false;
    if (cap_ >= n) return true;
    unsigned short bytes = blockSizeFor(n);
    char* block = static_cast<char*>(malloc(bytes));
    if (!block) return false;
    if (len_) memcpy(block, chars_, len_);
    free(chars_);
    chars_ = block;
    cap_ = bytes - 1;
    return true;
}

bool String::setCapacity(unsigned short n)
{
    return n < maxLen && resize(n + 1);
}

bool String::hasRoom(unsigned int n)
{
    if (n > maxLen) return false;
    switch (type_) {
    case heapStr: return resize(n);
    case stackStr: return n <= cap_;
    default: return false;
    }
}

void String::setLen(unsigned short n)
{
    len_ = n;
    if (type_ != constStr && chars_) chars_[n] = '\0';
}

void String::freeBlock()
{
    free(chars_);
    chars_ = nullptr;
    len_ = 0;
    cap_ = 0;
}

// Characters may lie inside this string's own storage (a view of itself);
// that never needs growth, so the source stays valid while it is copied.
bool String::setChars(char const* p, unsigned int n, bool cutIsFailure)
{
    if (type_ == constStr) {
        unsigned short count = n > maxLen ? maxLen : n;
        chars_ = const_cast<char*>(p);
        len_ = count;
        cap_ = count;
        return count == n || !cutIsFailure;
    }
    unsigned short count = n > maxLen ? maxLen : n;
    if (type_ == stackStr && count > cap_) count = cap_;
    if (count == 0 && !chars_) return true;
    if (!hasRoom(count)) return false;
    if (count) memmove(chars_, p, count);
    setLen(count);
    return count == n || !cutIsFailure;
}

bool String::set(String const& s)
{
    if (&s == this) return true;
    return setChars(s.chars_, s.len_, true);
}

bool String::set(String const& s, unsigned short n, unsigned short pos)
{
    if (&s == this && pos == 0 && n >= len_) return true;
    unsigned short count = substringLen(s, n, pos);
    return setChars(count ? s.chars_ + pos : nullptr, count, true);
}

bool String::set(char const* t)
{
    unsigned int n = textLen(t, maxLen + 1u);
    if (type_ == heapStr) return setChars(t, n, true);
    return setChars(t, n, false);
}

bool String::set(char const* t, unsigned short n)
{
    return setChars(t, textLen(t, n), false);
}

bool String::set(unsigned short n, char const* t)
{
    return setChars(t, t ? n : 0, true);
}

bool String::set(char c, unsigned short n)
{
    if (type_ == constStr) return false;
    unsigned short count = n > maxLen ? maxLen : n;
    if (type_ == stackStr && count > cap_) count = cap_;
    if (count == 0 && !chars_) return n == 0;
    if (!hasRoom(count)) return false;
    memset(chars_, c, count);
    setLen(count);
    return count == n;
}

bool String::set(bool b)
{
    return setChars(b ? TrueTextP : FalseTextP, b ? 4 : 5, true);
}

void String::setEmpty()
{
    switch (type_) {
    case heapStr: freeBlock(); break;
    case stackStr: setLen(0); break;
    default:
        chars_ = nullptr;
        len_ = 0;
        cap_ = 0;
        break;
    }
}

char const* String::cstr() const
{
    return len_ ? chars_ : "";
}

unsigned short String::cStr(char* dst, unsigned short size) const
{
    if (len_ < size) {
        if (len_) memcpy(dst, chars_, len_);
        dst[len_] = '\0';
        return len_;
    }
    if (size) dst[0] = '\0';
    return 0;
}

unsigned short String::uStr(char* dst, unsigned short size) const
{
    if (len_ > size) return 0;
    if (len_) memcpy(dst, chars_, len_);
    return len_;
}

char String::operator[](unsigned short pos) const
{
    return pos < len_ ? chars_[pos] : '\0';
}
