#pragma once

#include <cstring>

// Small text helpers shared by the String sources.
namespace stringText {

inline unsigned int textLen(char const* t, unsigned int max)
{
    return t ? strnlen(t, max) : 0;
}

inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

inline bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace stringText
