#pragma once
// Circuit-board type of the DSP software-load request.

#include "ArByteValueC.h"

class SmCircuitBoardTypeC : public ArByteValueC {
public:
    constexpr SmCircuitBoardTypeC(unsigned char value = 0) : ArByteValueC(value) {}
};
