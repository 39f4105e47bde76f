#include "ArLibCrc.h"

#include "String.h"

#include <array>

namespace {

constexpr std::array<unsigned short, 256> makeCrc16Table()
{
    std::array<unsigned short, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = static_cast<unsigned short>(crc);
    }
    return table;
}

constexpr std::array<unsigned, 256> makeCrc32Table()
{
    std::array<unsigned, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<unsigned short, 256> crc16Table = makeCrc16Table();
constexpr std::array<unsigned, 256> crc32Table = makeCrc32Table();

unsigned short crc16Step(unsigned short crc, unsigned char byte)
{
    return static_cast<unsigned short>((crc << 8) ^ crc16Table[((crc >> 8) ^ byte) & 0xFF]);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

unsigned char byteSum(const unsigned char* buf, unsigned length)
{
    unsigned char sum = 0;
    for (unsigned i = 0; i < length; ++i)
        sum = static_cast<unsigned char>(sum + buf[i]);
    return sum;
}

}  // namespace

unsigned short arLibBlockCRC16(const unsigned char* data, unsigned short length)
{
    unsigned short crc = 0;
    for (unsigned i = 0; data && i < length; ++i)
        crc = crc16Step(crc, data[i]);
    return crc;
}

unsigned short arLibBlockCRC16(const String& hex)
{
    unsigned short crc = 0;
    for (unsigned pos = 0; pos < hex.currLen(); pos += 2) {
        int byte = hexDigit(hex[static_cast<unsigned short>(pos)]);
        if (pos + 1 < hex.currLen()) {
            int const low = hexDigit(hex[static_cast<unsigned short>(pos + 1)]);
            byte = byte < 0 || low < 0 ? -1 : byte * 16 + low;
        }
        if (byte < 0)
            return 0;
        crc = crc16Step(crc, static_cast<unsigned char>(byte));
    }
    return crc;
}

unsigned arLibBlockCRC32(unsigned start, const unsigned char* data, unsigned short length)
{
    if (!data)
        return 0;
    unsigned crc = ~start;
    for (unsigned i = 0; i < length; ++i)
        crc = crc32Table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void arLibCrcCalculateCrc(unsigned char* buf, unsigned length)
{
    length %= 65536;
    buf[length] = static_cast<unsigned char>(-byteSum(buf, length));
}

bool arLibCrcCheckCrc(const unsigned char* buf, unsigned short length)
{
    return length != 0 && byteSum(buf, length) == 0;
}
