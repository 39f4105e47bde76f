#pragma once
// Asks the exchange's process "d3Vx3Proc" whether a port is on a system
// base (0x6404, answered with the same number).

#include "SmPortReferenceC.h"

class D3Vx3SbInfoAsynchFacadeC {
public:
    // Without an answer within 5000 ms: reported (code 42171) and counted
    // as on a system base.
    static bool sendAndWaitIsASystemBase(SmPortReferenceC const& port, unsigned char which);
};
