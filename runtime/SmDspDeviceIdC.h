#pragma once
// DSP device of a board, counted from 1, as the DSP software-load request carries it.

#include "ArByteValueC.h"

class SmDspDeviceIdC : public ArByteValueC {
public:
    constexpr SmDspDeviceIdC(unsigned char value = 0) : ArByteValueC(value) {}
};
