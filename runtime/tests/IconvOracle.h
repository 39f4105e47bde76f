#pragma once

#include <iconv.h>

#include <string>

// Converts a whole text with glibc's iconv; false when iconv refuses any of it.
inline bool iconvConvert(char const* to, char const* from, std::string const& in, std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string input = in;
    out.assign(in.size() * 4 + 8, '\0');
    char* src = input.data();
    size_t srcLeft = input.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0;
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return ok;
}

// UTF-8 of one Unicode code point.
inline std::string utf8Of(unsigned int codePoint)
{
    std::string s;
    if (codePoint < 0x80) {
        s += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        s += static_cast<char>(0xC0 | (codePoint >> 6));
        s += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (codePoint >> 12));
        s += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return s;
}
