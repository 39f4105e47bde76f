#include "HdCmpDspDeviceSynchFacadeC.h"

#include "HdHwioReceiverC.h"

namespace {

HdHwioReceiverC receiver(OsLnh_hdCmpMainProc, HdHwioServiceDspDevice);

enum MethodEnu : long {
    getDspIdMethod = 0,
    getSlotMethod = 1,
    getModTypeMethod = 2,
    getModuleMethod = 3,
    setTracingMethod = 5,
    getDpiBufferInfoMethod = 6,
};

}  // namespace

unsigned char HdCmpDspDeviceSynchFacadeC::getDspId(unsigned long long dsp)
{
    return static_cast<unsigned char>(receiver.call(getDspIdMethod, dsp));
}

unsigned short HdCmpDspDeviceSynchFacadeC::getSlot(unsigned long long dsp)
{
    return static_cast<unsigned short>(receiver.call(getSlotMethod, dsp));
}

unsigned short HdCmpDspDeviceSynchFacadeC::getSlotId(unsigned long long dsp) { return getSlot(dsp); }

HdAllModuleTypeEnum HdCmpDspDeviceSynchFacadeC::getModType(unsigned long long dsp)
{
    return static_cast<HdAllModuleTypeEnum>(static_cast<unsigned char>(receiver.call(getModTypeMethod, dsp)));
}

long long HdCmpDspDeviceSynchFacadeC::getModule(unsigned long long dsp) { return receiver.call(getModuleMethod, dsp); }

long long HdCmpDspDeviceSynchFacadeC::setTracing(bool on) { return receiver.callNoAnswer(setTracingMethod, 0, on); }

void HdCmpDspDeviceSynchFacadeC::getDpiBufferInfo(unsigned long long dsp,
                                                  HdCmpDspDeviceSpecC::HdCmpDspDpiBufferTypeEnum type,
                                                  unsigned short* first, unsigned short* second)
{
    unsigned long long a1 = dsp;
    unsigned long long a2 = type;
    unsigned long long a3 = 0;
    unsigned long long a4 = 0;
    if (!receiver.callInOut(getDpiBufferInfoMethod, &a1, &a2, &a3, &a4)) return;
    if (first != nullptr) *first = static_cast<unsigned short>(a3);
    if (second != nullptr) *second = static_cast<unsigned short>(a4);
}
