#pragma once
// DSP-device methods of the hardware main process "hdCmpMainProc".

#include "HdDriverEnums.h"

class HdCmpDspDeviceSynchFacadeC {
public:
    static unsigned char getDspId(unsigned long long dsp);
    static unsigned short getSlot(unsigned long long dsp);
    static unsigned short getSlotId(unsigned long long dsp);
    static HdAllModuleTypeEnum getModType(unsigned long long dsp);
    static long long getModule(unsigned long long dsp);
    static long long setTracing(bool on);
    // The outputs stay unchanged without the driver.
    static void getDpiBufferInfo(unsigned long long dsp, HdCmpDspDeviceSpecC::HdCmpDspDpiBufferTypeEnum type,
                                 unsigned short* first, unsigned short* second);
    static void* getHandle() { return nullptr; }
};
