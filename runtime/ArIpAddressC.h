#pragma once
// IPv4 address in host order, the first octet of the dotted form in the most
// significant byte.

#include "ArFixedStrT.h"
#include "HeapStr.h"

// Holds the dotted form.
class ArIpAddressStrC : public ArFixedStrT<15> {};

class ArIpAddressC {
public:
    constexpr ArIpAddressC(unsigned int address = 0) : address_(address) {}

    operator unsigned int() const { return address_; }

    static constexpr bool isValid(unsigned int) { return true; }

    // False when the string could not take the whole dotted form.
    bool toStr(HeapStr& out) const;
    bool toStr(ArIpAddressStrC& out) const;
    bool appendToStr(HeapStr& out) const;

    // Exactly four decimal numbers 0-255 joined by '.'; anything else sets 0.
    bool fromStr(String const& text);

    // The 32 bits in host order.
    void toAddr(void* out) const;

private:
    unsigned short format(char (&dotted)[16]) const;

    unsigned int address_;
};
