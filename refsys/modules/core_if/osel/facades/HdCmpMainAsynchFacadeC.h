#pragma once
// Signals to the hardware main process "hdCmpMainProc".

#include "HwRequestH2mHighwayConfigS.h"

class HdCmpMainAsynchFacadeC {
public:
    // Waits without limit for the answer and copies it, number included;
    // false when the request could not be sent.
    static bool sendAndWaitRetrieveH2mHwTsConfig(HwRequestH2mHighwayConfigS& config);
    static bool sendHdRtpTriggerStart();
    static bool sendHdRtpTriggerStop();
};
