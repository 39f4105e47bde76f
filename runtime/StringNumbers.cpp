#include "String.h"
#include "StringText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Decimal text of one integer.
struct Decimal {
    explicit Decimal(unsigned long long v) { snprintf(text, sizeof text, "%llu", v); }
    explicit Decimal(long long v) { snprintf(text, sizeof text, "%lli", v); }
    char text[24];
};

constexpr unsigned long long maxMagnitude = 0xFFFFFFFFull;

int digitValue(unsigned char c, unsigned int base)
{
    int d = -1;
    if (stringText::isDigit(c)) d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    return d < static_cast<int>(base) ? d : -1;
}

// Leading blanks, one sign, an optional "0x", then digits up to the end.
bool parseMagnitude(char const* p, unsigned int len, unsigned int base, bool& negative,
                    unsigned long long& magnitude)
{
    unsigned int i = 0;
    while (i < len && p[i] == ' ') ++i;
    negative = false;
    if (i < len && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    if (i + 2 < len && p[i] == '0' && (p[i + 1] == 'x' || p[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= len) return false;
    magnitude = 0;
    for (; i < len; ++i) {
        int d = digitValue(static_cast<unsigned char>(p[i]), base);
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        if (magnitude > maxMagnitude) return false;
    }
    return true;
}

template <typename T>
bool readUnsigned(char const* p, unsigned int len, unsigned int base, T& v)
{
    bool negative;
    unsigned long long magnitude;
    v = 0;
    if (!parseMagnitude(p, len, base, negative, magnitude)) return false;
    if (magnitude > static_cast<T>(~T(0))) return false;
    v = static_cast<T>(magnitude);
    return true;
}

template <typename T>
bool readSigned(char const* p, unsigned int len, long long low, long long high, T& v)
{
    bool negative;
    unsigned long long magnitude;
    v = 0;
    if (!parseMagnitude(p, len, 10, negative, magnitude)) return false;
    if (magnitude > 2147483648ull || (!negative && magnitude > 2147483647ull)) return false;
    long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (value < low || value > high) return false;
    v = static_cast<T>(value);
    return true;
}

}  // namespace

bool String::setDecimal(char const* text)
{
    unsigned int n = strlen(text);
    if (type_ == stackStr && n > cap_) {
        setEmpty();
        return false;
    }
    return type_ != constStr && setChars(text, n, true);
}

bool String::set(unsigned char v) { return setDecimal(Decimal(0ull + v).text); }
bool String::set(unsigned short v) { return setDecimal(Decimal(0ull + v).text); }
bool String::set(unsigned int v) { return setDecimal(Decimal(0ull + v).text); }
bool String::set(unsigned long v) { return setDecimal(Decimal(0ull + v).text); }
bool String::set(unsigned long long v) { return setDecimal(Decimal(v).text); }
bool String::set(int v) { return setDecimal(Decimal(0ll + v).text); }
bool String::set(long v) { return setDecimal(Decimal(0ll + v).text); }
bool String::set(long long v) { return setDecimal(Decimal(v).text); }

String& String::operator+=(unsigned char v) { appendBlanked(Decimal(0ull + v).text, 0, true); return *this; }
String& String::operator+=(unsigned short v) { appendBlanked(Decimal(0ull + v).text, 0, true); return *this; }
String& String::operator+=(unsigned int v) { appendBlanked(Decimal(0ull + v).text, 0, true); return *this; }
String& String::operator+=(unsigned long v) { appendBlanked(Decimal(0ull + v).text, 0, true); return *this; }
String& String::operator+=(unsigned long long v) { appendBlanked(Decimal(v).text, 0, true); return *this; }
String& String::operator+=(int v) { appendBlanked(Decimal(0ll + v).text, 0, true); return *this; }
String& String::operator+=(long v) { appendBlanked(Decimal(0ll + v).text, 0, true); return *this; }
String& String::operator+=(long long v) { appendBlanked(Decimal(v).text, 0, true); return *this; }

bool String::append(unsigned char v, unsigned short width) { return appendBlanked(Decimal(0ull + v).text, width, true); }
bool String::append(unsigned short v, unsigned short width) { return appendBlanked(Decimal(0ull + v).text, width, true); }
bool String::append(unsigned int v, unsigned short width) { return appendBlanked(Decimal(0ull + v).text, width, true); }
bool String::append(unsigned long v, unsigned short width) { return appendBlanked(Decimal(0ull + v).text, width, true); }
bool String::append(unsigned long long v, unsigned short width) { return appendBlanked(Decimal(v).text, width, true); }
bool String::append(int v, unsigned short width) { return appendBlanked(Decimal(0ll + v).text, width, true); }
bool String::append(long v, unsigned short width) { return appendBlanked(Decimal(0ll + v).text, width, true); }
bool String::append(long long v, unsigned short width) { return appendBlanked(Decimal(v).text, width, true); }

bool String::toInt(unsigned char& v) const { return readUnsigned(chars_, len_, 10, v); }
bool String::toInt(unsigned short& v) const { return readUnsigned(chars_, len_, 10, v); }
bool String::toInt(unsigned int& v) const { return readUnsigned(chars_, len_, 10, v); }
bool String::toHex(unsigned char& v) const { return readUnsigned(chars_, len_, 16, v); }
bool String::toHex(unsigned short& v) const { return readUnsigned(chars_, len_, 16, v); }
bool String::toHex(unsigned int& v) const { return readUnsigned(chars_, len_, 16, v); }
bool String::toInt(signed char& v) const { return readSigned(chars_, len_, -128, 127, v); }
bool String::toInt(short& v) const { return readSigned(chars_, len_, -32768, 32767, v); }
bool String::toInt(int& v) const { return readSigned(chars_, len_, -2147483648ll, 2147483647ll, v); }

// The caller's format takes one number: an unsigned int for the narrow
// forms, an unsigned long long for the 64-bit ones.
bool String::fromIntText(char const* format, unsigned long long v, bool wide)
{
    unsigned int size = strlen(format) + 100;
    char* block = static_cast<char*>(malloc(size));
    if (!block) {
        setEmpty();
        return false;
    }
    int n = wide ? snprintf(block, size, format, v) : snprintf(block, size, format, static_cast<unsigned int>(v));
    bool taken = n > 0 && static_cast<unsigned int>(n) < size && setDecimal(block);
    free(block);
    if (!taken) setEmpty();
    return taken;
}

bool String::fromInt(char const* format, unsigned char v) { return fromIntText(format, v, false); }
bool String::fromInt(char const* format, unsigned short v) { return fromIntText(format, v, false); }
bool String::fromInt(char const* format, unsigned int v) { return fromIntText(format, v, false); }
bool String::fromInt(char const* format, unsigned long v) { return fromIntText(format, v, true); }
bool String::fromInt(char const* format, unsigned long long v) { return fromIntText(format, v, true); }

bool String::increment()
{
    if (type_ == constStr || len_ == 0 || !allDigits()) return false;
    for (unsigned int i = len_; i-- > 0;) {
        if (chars_[i] < '9') {
            ++chars_[i];
            return true;
        }
        chars_[i] = '0';
    }
    if (insert('1', 0)) return true;
    set('9', cap_);
    return false;
}

bool String::decrement()
{
    if (type_ == constStr || len_ == 0 || !allDigits()) return false;
    if (allChars([](unsigned char c) { return c == '0'; })) return false;
    for (unsigned int i = len_; i-- > 0;) {
        if (chars_[i] > '0') {
            if (i == 0 && len_ >= 2 && chars_[0] == '1') remove(1, 0);
            else --chars_[i];
            return true;
        }
        chars_[i] = '9';
    }
    return false;
}
