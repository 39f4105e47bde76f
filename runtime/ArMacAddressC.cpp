#include "ArMacAddressC.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr unsigned short textLength = 17;
}

ArMacAddressC::ArMacAddressC() : bytes_{} {}

ArMacAddressC::ArMacAddressC(unsigned char const (&bytes)[Size])
{
    *this = bytes;
}

ArMacAddressC& ArMacAddressC::operator=(unsigned char const (&bytes)[Size])
{
    std::memcpy(bytes_, bytes, Size);
    return *this;
}

bool ArMacAddressC::operator==(ArMacAddressC const& other) const
{
    return std::memcmp(bytes_, other.bytes_, Size) == 0;
}

void ArMacAddressC::setUndef()
{
    std::memset(bytes_, 0, Size);
}

bool ArMacAddressC::allBytesAre(unsigned char value) const
{
    for (unsigned char b : bytes_)
        if (b != value)
            return false;
    return true;
}

bool ArMacAddressC::isUndef() const
{
    return allBytesAre(0);
}

bool ArMacAddressC::isBroadcast() const
{
    return allBytesAre(0xFF);
}

void ArMacAddressC::toBaseType(unsigned char (&out)[Size]) const
{
    std::memcpy(out, bytes_, Size);
}

void ArMacAddressC::toAddr(void* out) const
{
    std::memcpy(out, bytes_, Size);
}

void ArMacAddressC::format(char (&text)[18]) const
{
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes_[0], bytes_[1],
                  bytes_[2], bytes_[3], bytes_[4], bytes_[5]);
}

bool ArMacAddressC::appendToStr(HeapStr& out) const
{
    char text[18];
    format(text);
    return out.append(text);
}

bool ArMacAddressC::toStr(HeapStr& out) const
{
    char text[18];
    format(text);
    return arLibSetWhole(out, text, textLength);
}

bool ArMacAddressC::toStr(ArMacAddressStrC& out) const
{
    char text[18];
    format(text);
    return arLibSetWhole(out, text, textLength);
}

ArMacAddressStrC ArMacAddressC::toStr() const
{
    ArMacAddressStrC out;
    toStr(out);
    return out;
}

bool ArMacAddressC::fromStr(String const& text)
{
    if (text.currLen() != textLength)
        return false;
    for (unsigned i = 0; i < Size; ++i) {
        String const pair(text, 2, static_cast<unsigned short>(i * 3));
        unsigned char byte = 0;
        if (!pair.toHex(byte))
            return false;
        bytes_[i] = byte;
    }
    return true;
}
