#pragma once
// Session identifier; 0 means no session.

#include "ArIdentifierT.h"

class ArSessionIdC : public ArIdentifierT<ArSessionIdC, unsigned short, 201> {
public:
    static constexpr unsigned short Undef = 0;
    static constexpr unsigned short Min = 1;
    static constexpr unsigned short Max = 201;
    static constexpr unsigned short Range = 201;

    constexpr ArSessionIdC() : ArIdentifierT(Undef) {}
    constexpr ArSessionIdC(unsigned short value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned short value) { return value <= Max; }
};
