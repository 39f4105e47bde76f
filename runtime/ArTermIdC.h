#pragma once
// Terminal identifier; 0 means no terminal.

#include "ArIdentifierT.h"

class ArTermIdC : public ArIdentifierT<ArTermIdC, unsigned short, 200> {
public:
    static constexpr unsigned short Undef = 0;
    static constexpr unsigned short Min = 1;
    static constexpr unsigned short Max = 200;
    static constexpr unsigned short Range = 200;

    constexpr ArTermIdC() : ArIdentifierT(Undef) {}
    constexpr ArTermIdC(unsigned short value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned short value) { return value <= Max; }
};
