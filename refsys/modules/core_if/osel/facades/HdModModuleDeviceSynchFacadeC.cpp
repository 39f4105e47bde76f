#include "HdModModuleDeviceSynchFacadeC.h"

#include "HdHwioReceiverC.h"

namespace {

HdHwioReceiverC moduleReceiver(OsLnh_hdCmpMainProc, HdHwioServiceModule);

enum moduleMethodEnu : long {
    moduleFindDspDeviceMethod = 0,
    moduleFindDspDeviceByLocalIdMethod = 1,
    moduleIsWoxModuleMethod = 3,
    moduleCheckWiringAdapterMethod = 4,
    moduleCheckModuleInServiceMethod = 5,
};

void findDsp(long method, SmSlotIdC const& slot, unsigned char dsp, void*& device)
{
    unsigned long long a1 = static_cast<unsigned char>(slot);
    unsigned long long a2 = dsp;
    unsigned long long a3 = 0;
    if (moduleReceiver.callInOut(method, &a1, &a2, &a3, nullptr)) device = reinterpret_cast<void*>(a3);
}

}  // namespace

void HdModModuleDeviceSynchFacadeC::findDspDevice(SmSlotIdC const& slot, unsigned char dsp, void*& device)
{
    findDsp(moduleFindDspDeviceMethod, slot, dsp, device);
}

void HdModModuleDeviceSynchFacadeC::findDspDeviceByLocalId(SmSlotIdC const& slot, unsigned char dsp, void*& device)
{
    findDsp(moduleFindDspDeviceByLocalIdMethod, slot, dsp, device);
}

bool HdModModuleDeviceSynchFacadeC::isWoxModule(SmSlotIdC const& slot)
{
    return moduleReceiver.call(moduleIsWoxModuleMethod, static_cast<unsigned char>(slot)) != 0;
}

bool HdModModuleDeviceSynchFacadeC::checkWiringAdapter(SmSlotIdC const& slot)
{
    return moduleReceiver.call(moduleCheckWiringAdapterMethod, static_cast<unsigned char>(slot)) != 0;
}

void HdModModuleDeviceSynchFacadeC::checkModuleInService(unsigned& a, unsigned& b)
{
    unsigned long long a1 = 0;
    unsigned long long a2 = 0;
    moduleReceiver.callInOut(moduleCheckModuleInServiceMethod, &a1, &a2, nullptr, nullptr);
    a = static_cast<unsigned>(a1);
    b = static_cast<unsigned>(a2);
}
