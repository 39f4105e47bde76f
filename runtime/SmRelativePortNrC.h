#pragma once
// Port number relative to its board.

#include "ArIdentifierT.h"

class SmRelativePortNrC : public ArIdentifierT<SmRelativePortNrC, unsigned char, 165> {
public:
    constexpr SmRelativePortNrC() : ArIdentifierT(0) {}
    constexpr SmRelativePortNrC(unsigned char value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned char value) { return value <= 165; }
};
