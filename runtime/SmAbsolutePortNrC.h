#pragma once
// Absolute port number; 0xFFFF is undefined.

#include "ArIdentifierT.h"

class SmAbsolutePortNrC : public ArIdentifierT<SmAbsolutePortNrC, unsigned short, 4094> {
public:
    static constexpr unsigned short Undef = 0xFFFF;

    constexpr SmAbsolutePortNrC() : ArIdentifierT(Undef) {}
    constexpr SmAbsolutePortNrC(unsigned short value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned short value) { return value <= 4094 || value == Undef; }
    bool isUndef() const { return value_ == Undef; }
};
