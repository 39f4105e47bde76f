#include "HdCmpDspDeviceSynchFacadeC.h"

#include "HdHwioReceiverC.h"

namespace {

HdHwioReceiverC dspReceiver(OsLnh_hdCmpMainProc, HdHwioServiceDspDevice);

enum dspMethodEnu : long {
    dspGetDspIdMethod = 0,
    dspGetSlotMethod = 1,
    dspGetModTypeMethod = 2,
    dspGetModuleMethod = 3,
    dspSetTracingMethod = 5,
    dspGetDpiBufferInfoMethod = 6,
};

}  // namespace

unsigned char HdCmpDspDeviceSynchFacadeC::getDspId(unsigned long long dsp)
{
    return static_cast<unsigned char>(dspReceiver.call(dspGetDspIdMethod, dsp));
}

unsigned short HdCmpDspDeviceSynchFacadeC::getSlot(unsigned long long dsp)
{
    return static_cast<unsigned short>(dspReceiver.call(dspGetSlotMethod, dsp));
}

unsigned short HdCmpDspDeviceSynchFacadeC::getSlotId(unsigned long long dsp) { return getSlot(dsp); }

HdAllModuleTypeEnum HdCmpDspDeviceSynchFacadeC::getModType(unsigned long long dsp)
{
    return static_cast<HdAllModuleTypeEnum>(static_cast<unsigned char>(dspReceiver.call(dspGetModTypeMethod, dsp)));
}

long long HdCmpDspDeviceSynchFacadeC::getModule(unsigned long long dsp) { return dspReceiver.call(dspGetModuleMethod, dsp); }

long long HdCmpDspDeviceSynchFacadeC::setTracing(bool on) { return dspReceiver.callNoAnswer(dspSetTracingMethod, 0, on); }

void HdCmpDspDeviceSynchFacadeC::getDpiBufferInfo(unsigned long long dsp,
                                                  HdCmpDspDeviceSpecC::HdCmpDspDpiBufferTypeEnum type,
                                                  unsigned short* first, unsigned short* second)
{
    unsigned long long a1 = dsp;
    unsigned long long a2 = type;
    unsigned long long a3 = 0;
    unsigned long long a4 = 0;
    if (!dspReceiver.callInOut(dspGetDpiBufferInfoMethod, &a1, &a2, &a3, &a4)) return;
    if (first != nullptr) *first = static_cast<unsigned short>(a3);
    if (second != nullptr) *second = static_cast<unsigned short>(a4);
}
