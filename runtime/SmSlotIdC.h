#pragma once
// Slot of a module in the exchange.

#include "ArByteValueC.h"

class SmSlotIdC : public ArByteValueC {
public:
    constexpr SmSlotIdC(unsigned char value = 0) : ArByteValueC(value) {}
};
