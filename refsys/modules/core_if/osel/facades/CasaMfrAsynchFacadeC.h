#pragma once
// Tells the exchange's process "casaAllProc" that a multi-frequency tone
// changed (0xD704).

#include "SmPortReferenceC.h"

class CasaMfrAsynchFacadeC {
public:
    // Answers whether it was sent.
    static bool sendMfToneChanged(SmPortReferenceC const& port, unsigned short first, unsigned short second);
};
