#pragma once
// The cache behind CrSwiAsynchProxyC, one per program.

#include "CrSwiAsynchProxyC.h"

#include <mutex>
#include <string>

struct CrSwiProxyDataS {
    std::mutex mutex;
    bool localNodeIsMasterInitialised = false;
    bool localNodeIsMaster = false;
    bool localNodeIsSatelliteInitialised = false;
    bool localNodeIsSatellite = false;
    ArNodeIdC localNodeId;
    ArVntCountryEnu country = ArVntCountryUndef;
    std::string countryName;
    unsigned product = 6;
    SmPortReferenceC virtualIpPhonePortRef;
    SmPortReferenceC virtualSipSubsPortRef;
    SmPortReferenceC audioPlayerPortRef;
    unsigned toneGenAttenuation = 4;
    bool v23FskSignal = true;
    unsigned short dialToneDetParams[CrSwiAsynchProxyC::dialToneParamCount] = {316, 0, 0};
    unsigned short congToneDetParams[CrSwiAsynchProxyC::congToneParamCount] = {
        150, 1100, 1280, 2430, 1280, 2430, 0, 0, 0, 0, 3570, 4430, 3570, 4430, 8, 0};
};

CrSwiProxyDataS& crswi__proxyData();
