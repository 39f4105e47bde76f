#include "HeapStr.h"
#include "ConstStr.h"

namespace {

// Unicode of the Windows-1251 bytes 0x80..0xFF; 0 for the undefined 0x98.
constexpr unsigned short cp1251Unicode[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr unsigned int noCodePoint = 0xFFFFFFFF;

unsigned int latin1CodePoint(unsigned char c)
{
    return c;
}

// Windows-1251 leaves 0x98 undefined: it has no code point and is dropped.
unsigned int cp1251CodePoint(unsigned char c)
{
    if (c < 0x80) return c;
    return cp1251Unicode[c - 0x80] ? cp1251Unicode[c - 0x80] : noCodePoint;
}

unsigned char cp1251Byte(unsigned int codePoint)
{
    for (unsigned int i = 0; i < 128; ++i) {
        if (cp1251Unicode[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
    }
    return ' ';
}

unsigned int encodeUtf8(unsigned int codePoint, char* bytes)
{
    if (codePoint < 0x80) {
        bytes[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
}

// Number of bytes that follow a lead byte of a multi-byte sequence.
unsigned int trailCount(unsigned char lead)
{
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

enum class Step { emit, drop, stop };

struct Decoded {
    Step step;
    unsigned char byte;
    unsigned int used;
};

// A sequence whose trailing bytes are cut off by the end of the text is
// consumed only up to that end.
Decoded blankFor(unsigned char lead, unsigned int avail)
{
    unsigned int used = 1 + trailCount(lead);
    return {Step::emit, ' ', used < avail ? used : avail};
}

Decoded decodeForLatin1(unsigned char const* p, unsigned int avail)
{
    unsigned char lead = p[0];
    if (lead < 0x80) return {Step::emit, lead, 1};
    if (lead == 0xC2 || lead == 0xC3) {
        if (avail < 2) return {Step::drop, 0, avail};
        return {Step::emit, static_cast<unsigned char>(lead * 64 + (p[1] & 0x3F)), 2};
    }
    if (lead >= 0xC4 && lead <= 0xFD) return blankFor(lead, avail);
    return {Step::stop, 0, 0};
}

Decoded decodeForCp1251(unsigned char const* p, unsigned int avail)
{
    unsigned char lead = p[0];
    if (lead < 0x80) return {Step::emit, lead, 1};
    if (lead >= 0xFE) return {Step::stop, 0, 0};
    if (lead == 0xC2 || lead == 0xD0 || lead == 0xD1 || lead == 0xD2) {
        if (avail < 2) return {Step::drop, 0, avail};
        if (lead == 0xC2) return {Step::emit, p[1], 2};
        return {Step::emit, cp1251Byte(((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu)), 2};
    }
    if (lead == 0xE2) {
        if (avail < 3) return {Step::drop, 0, avail};
        return {Step::emit, cp1251Byte(0x2000u | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu)), 3};
    }
    return blankFor(lead, avail);
}

// Widening needs growth; when the string cannot take a character's UTF-8
// form, that character and the rest are left as they were.
bool widenToUtf8(String const& in, HeapStr& out, unsigned int (*codePoint)(unsigned char))
{
    char const* text = in.cstr();
    unsigned int len = in.currLen();
    out.resize(len);
    for (unsigned int i = 0; i < len; ++i) {
        unsigned int cp = codePoint(static_cast<unsigned char>(text[i]));
        if (cp == noCodePoint) continue;
        char bytes[3];
        unsigned int n = encodeUtf8(cp, bytes);
        unsigned int rest = len - i - 1;
        if (out.currLen() + n + rest > String::maxLen || !out.append(ConstStr(n, bytes))) {
            out.append(ConstStr(rest + 1, text + i));
            return false;
        }
    }
    return true;
}

// The output is never longer than the input, so it always fits.
bool narrowFromUtf8(String const& in, HeapStr& out, Decoded (*decode)(unsigned char const*, unsigned int))
{
    auto const* text = reinterpret_cast<unsigned char const*>(in.cstr());
    unsigned int len = in.currLen();
    out.resize(len);
    unsigned int read = 0;
    while (read < len) {
        Decoded d = decode(text + read, len - read);
        if (d.step == Step::stop) {
            out.append(ConstStr(len - read, in.cstr() + read));
            return false;
        }
        if (d.step == Step::emit) out += static_cast<char>(d.byte);
        read += d.used;
    }
    return true;
}

}  // namespace

bool HeapStr::latinToUtf8()
{
    HeapStr out;
    return adoptResult(out, widenToUtf8(*this, out, latin1CodePoint));
}

bool HeapStr::cp1251ToUtf8()
{
    HeapStr out;
    return adoptResult(out, widenToUtf8(*this, out, cp1251CodePoint));
}

bool HeapStr::utf8ToLatin()
{
    HeapStr out;
    return adoptResult(out, narrowFromUtf8(*this, out, decodeForLatin1));
}

bool HeapStr::utf8ToCp1251()
{
    HeapStr out;
    return adoptResult(out, narrowFromUtf8(*this, out, decodeForCp1251));
}
