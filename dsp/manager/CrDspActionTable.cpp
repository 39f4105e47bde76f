// The families of actions, and what their handlers share.

#include "CrDspActions.h"

#include "CrDspConInfo.h"
#include "CrDspManProcC.h"

namespace {

// A family's file adds its line here.
CrDspActionFamilyS const* const families[] = {
    &crDspGeneralActions,
    &crDspToneActions,
    &crDspMixerActions,
    &crDspDectActions,
    &crDspWaveActions,
    &crDspSensorActions,
    &crDspIpMediaActions,
};

}  // namespace

CrDspActionHandler crDspActionHandler(unsigned action)
{
    for (CrDspActionFamilyS const* family : families)
        for (std::size_t i = 0; i < family->count; ++i)
            if (family->rows[i].action == action) return family->rows[i].handler;
    return nullptr;
}

CrConTimeSlotC crDspRequestSlot(DspInterfaceRequestRec const& request, unsigned index)
{
    CrConTimeSlotC const* slot = index < 8 ? request.timeSlot[index] : nullptr;
    return slot != nullptr ? *slot : CrConTimeSlotC();
}

bool crDspAllocKind(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer,
                    CrDspResourceEnumC const& kind)
{
    if (request.resourceId == nullptr) return false;
    if (!manager.allocateResource(kind, *request.resourceId, CrDspManProcC::anyDsp)) return false;
    CrDspResourcePlaceS const& place = request.resourceId->getPlace();
    answer.dspId = place.dspId;
    answer.slotId = place.slotId;
    answer.channel = place.channel;
    answer.dspProcess = place.dspProcess;
    answer.dspDevice = reinterpret_cast<void*>(place.dspDevice);
    return true;
}

bool crDspConnect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, CrDspResourceConInfoC& conInfo)
{
    if (request.resourceId == nullptr) return false;
    conInfo.resourceId = *request.resourceId;
    return manager.connectResource(&conInfo);
}
