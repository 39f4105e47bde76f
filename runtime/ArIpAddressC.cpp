#include "ArIpAddressC.h"

#include <cstdio>
#include <cstring>

unsigned short ArIpAddressC::format(char (&dotted)[16]) const
{
    return static_cast<unsigned short>(std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u",
                                                     address_ >> 24, (address_ >> 16) & 0xFF,
                                                     (address_ >> 8) & 0xFF, address_ & 0xFF));
}

bool ArIpAddressC::toStr(HeapStr& out) const
{
    char dotted[16];
    unsigned short const length = format(dotted);
    return arLibSetWhole(out, dotted, length);
}

bool ArIpAddressC::toStr(ArIpAddressStrC& out) const
{
    char dotted[16];
    unsigned short const length = format(dotted);
    return arLibSetWhole(out, dotted, length);
}

bool ArIpAddressC::appendToStr(HeapStr& out) const
{
    char dotted[16];
    format(dotted);
    return out.append(dotted);
}

bool ArIpAddressC::fromStr(String const& text)
{
    address_ = 0;
    unsigned int address = 0;
    unsigned short pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.currLen() || text[pos] != '.')
                return false;
            ++pos;
        }
        unsigned short const start = pos;
        unsigned int octet = 0;
        while (pos < text.currLen() && text[pos] >= '0' && text[pos] <= '9' && octet <= 255)
            octet = octet * 10 + static_cast<unsigned>(text[pos++] - '0');
        if (pos == start || octet > 255)
            return false;
        address = (address << 8) | octet;
    }
    if (pos != text.currLen())
        return false;
    address_ = address;
    return true;
}

void ArIpAddressC::toAddr(void* out) const
{
    std::memcpy(out, &address_, sizeof address_);
}
