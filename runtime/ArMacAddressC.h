#pragma once
// MAC address; all zeros means undefined. Text form: six pairs of lower-case
// hexadecimal digits separated by ':'.

#include "ArFixedStrT.h"
#include "HeapStr.h"

class ArMacAddressStrC : public ArFixedStrT<17> {};

class ArMacAddressC {
public:
    static constexpr unsigned Size = 6;

    ArMacAddressC();
    explicit ArMacAddressC(unsigned char const (&bytes)[Size]);
    ArMacAddressC& operator=(unsigned char const (&bytes)[Size]);

    bool operator==(ArMacAddressC const& other) const;
    bool operator!=(ArMacAddressC const& other) const { return !(*this == other); }

    void setUndef();
    bool isUndef() const;
    bool isBroadcast() const;

    void toBaseType(unsigned char (&out)[Size]) const;
    void toAddr(void* out) const;

    // False when the string cannot take the whole text.
    bool appendToStr(HeapStr& out) const;
    bool toStr(HeapStr& out) const;
    bool toStr(ArMacAddressStrC& out) const;
    ArMacAddressStrC toStr() const;

    // 17 characters whose pairs at 0, 3, ... 15 are hexadecimal; the
    // characters between are not looked at. Bytes read before a bad pair
    // stay changed.
    bool fromStr(String const& text);

private:
    bool allBytesAre(unsigned char value) const;
    void format(char (&text)[18]) const;

    unsigned char bytes_[Size];
};
