#pragma once
// Circuit board of the exchange.

#include "ArIdentifierT.h"

class SmCircuitBoardIdC : public ArIdentifierT<SmCircuitBoardIdC, unsigned short, 1173> {
public:
    constexpr SmCircuitBoardIdC() : ArIdentifierT(0) {}
    constexpr SmCircuitBoardIdC(unsigned short value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned short value) { return value <= 1173; }
};
