#include "DlTypTcpipAddressC.h"

#include <cstdio>

namespace {

// The decimal number at pos, up to the first non-digit; 0 without digits.
unsigned int decimalAt(String const& text, unsigned short pos)
{
    unsigned int value = 0;
    for (; pos < text.currLen() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = value * 10 + static_cast<unsigned int>(text[pos] - '0');
    return value;
}

}  // namespace

DlTypTcpipAddressC& DlTypTcpipAddressC::operator=(DlTypTcpipAddressC const& other)
{
    ipAddress_ = other.ipAddress_;
    port_ = other.port_;
    return *this;
}

HeapStr DlTypTcpipAddressC::toString(bool pad) const
{
    char text[22];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu:%d", (ipAddress_ >> 24) & 0xFFUL, (ipAddress_ >> 16) & 0xFFUL,
                  (ipAddress_ >> 8) & 0xFFUL, ipAddress_ & 0xFFUL, static_cast<int>(static_cast<unsigned short>(port_)));
    return padded(text, 21, pad);
}

HeapStr DlTypTcpipAddressC::toStringNoPort(bool pad) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", (ipAddress_ >> 24) & 0xFFUL, (ipAddress_ >> 16) & 0xFFUL,
                  (ipAddress_ >> 8) & 0xFFUL, ipAddress_ & 0xFFUL);
    return padded(text, 15, pad);
}

bool DlTypTcpipAddressC::fromString(String const& text)
{
    unsigned int value = 0;
    unsigned short pos = 0;
    for (int dots = 0; dots < 3; ++dots) {
        if (pos >= text.currLen())
            return false;
        unsigned short const dot = text.find('.', String::matchExact, pos);
        if (dot == String::noPos)
            return false;
        value = (value << 8) | decimalAt(text, pos);
        pos = static_cast<unsigned short>(dot + 1);
    }
    if (pos < text.currLen())
        value = (value << 8) | decimalAt(text, pos);
    ipAddress_ = value;
    unsigned short const colon = text.find(':', String::matchExact, pos);
    if (colon == String::noPos || colon + 1 >= text.currLen())
        return false;
    port_ = static_cast<unsigned short>(decimalAt(text, static_cast<unsigned short>(colon + 1)));
    return true;
}
