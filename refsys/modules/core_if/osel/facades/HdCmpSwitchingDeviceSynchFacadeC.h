#pragma once
// Methods of the switching-device driver "hdCmpSwitchingProc". Highways and
// time slots go out as highway x 256 + slot.

#include "HdDriverEnums.h"

class HdCmpSwitchingDeviceSynchFacadeC {
public:
    using TransMode = HdCmpSwitchingDeviceDriverSpecC::HdCmpSwitchingTransModeEnum;
    using Dir = HdCmpSwitchingDeviceDriverSpecC::HdCmpSwitchingDirEnum;

    static bool connectOneWay(long long device, unsigned char hw1, unsigned char ts1, unsigned char hw2,
                              unsigned char ts2, TransMode mode1, TransMode mode2, Dir dir);
    static bool disconnectOneWay(long long device, unsigned char hw, unsigned char ts, TransMode mode1,
                                 TransMode mode2, Dir dir);
    static bool isConnected(long long device, unsigned char hw, unsigned char ts, Dir dir);
    static long long setTracing(bool on);
    static void* getHandle() { return nullptr; }
};
