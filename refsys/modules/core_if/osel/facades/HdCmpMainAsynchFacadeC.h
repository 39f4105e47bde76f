#pragma once
// Signals to the hardware main process "hdCmpMainProc".

#include "HwRequestH2mHighwayConfigS.h"

class HdCmpMainAsynchFacadeC {
public:
    static const unsigned waitForever = ~0u;
    // Waits for the answer (without limit unless limitMs is given) and
    // copies it, number included; false when the request could not be sent
    // or no answer came in time.
    static bool sendAndWaitRetrieveH2mHwTsConfig(HwRequestH2mHighwayConfigS& config, unsigned limitMs = waitForever);
    static bool sendHdRtpTriggerStart();
    static bool sendHdRtpTriggerStop();
};
