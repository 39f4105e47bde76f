#pragma once
// Node of a multi-node exchange; 0 is the master, 0xFFFF no particular node.

#include "ArIdentifierT.h"

class ArNodeIdC : public ArIdentifierT<ArNodeIdC, unsigned short, 50> {
public:
    static constexpr unsigned short Undef = 0xFFFF;

    constexpr ArNodeIdC() : ArIdentifierT(Undef) {}
    constexpr ArNodeIdC(unsigned short value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned short value) { return value <= 50 || value == Undef; }
    bool isUndef() const { return value_ == Undef; }
};
