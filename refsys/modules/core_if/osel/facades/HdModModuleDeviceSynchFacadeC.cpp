#include "HdModModuleDeviceSynchFacadeC.h"

#include "HdHwioReceiverC.h"

namespace {

HdHwioReceiverC receiver(OsLnh_hdCmpMainProc, HdHwioServiceModule);

enum MethodEnu : long {
    findDspDeviceMethod = 0,
    findDspDeviceByLocalIdMethod = 1,
    isWoxModuleMethod = 3,
    checkWiringAdapterMethod = 4,
    checkModuleInServiceMethod = 5,
};

void findDsp(long method, SmSlotIdC const& slot, unsigned char dsp, void*& device)
{
    unsigned long long a1 = static_cast<unsigned char>(slot);
    unsigned long long a2 = dsp;
    unsigned long long a3 = 0;
    if (receiver.callInOut(method, &a1, &a2, &a3, nullptr)) device = reinterpret_cast<void*>(a3);
}

}  // namespace

void HdModModuleDeviceSynchFacadeC::findDspDevice(SmSlotIdC const& slot, unsigned char dsp, void*& device)
{
    findDsp(findDspDeviceMethod, slot, dsp, device);
}

void HdModModuleDeviceSynchFacadeC::findDspDeviceByLocalId(SmSlotIdC const& slot, unsigned char dsp, void*& device)
{
    findDsp(findDspDeviceByLocalIdMethod, slot, dsp, device);
}

bool HdModModuleDeviceSynchFacadeC::isWoxModule(SmSlotIdC const& slot)
{
    return receiver.call(isWoxModuleMethod, static_cast<unsigned char>(slot)) != 0;
}

bool HdModModuleDeviceSynchFacadeC::checkWiringAdapter(SmSlotIdC const& slot)
{
    return receiver.call(checkWiringAdapterMethod, static_cast<unsigned char>(slot)) != 0;
}

void HdModModuleDeviceSynchFacadeC::checkModuleInService(unsigned& a, unsigned& b)
{
    unsigned long long a1 = 0;
    unsigned long long a2 = 0;
    receiver.callInOut(checkModuleInServiceMethod, &a1, &a2, nullptr, nullptr);
    a = static_cast<unsigned>(a1);
    b = static_cast<unsigned>(a2);
}
