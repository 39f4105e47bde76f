#pragma once
// Module methods of the hardware main process "hdCmpMainProc".

#include "SmSlotIdC.h"

class HdModModuleDeviceSynchFacadeC {
public:
    // device: the driver's handle of the DSP. It comes from another program
    // and is only passed back, never followed.
    static void findDspDevice(SmSlotIdC const& slot, unsigned char dsp, void*& device);
    static void findDspDeviceByLocalId(SmSlotIdC const& slot, unsigned char dsp, void*& device);
    static bool isWoxModule(SmSlotIdC const& slot);
    static bool checkWiringAdapter(SmSlotIdC const& slot);
    // Both 0 without the driver.
    static void checkModuleInService(unsigned& a, unsigned& b);
    static bool findQIRT7DspId(SmSlotIdC const&, unsigned char&) { return false; }
};
