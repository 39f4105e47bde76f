// The actions of every kind: free (with the hidden partner), disconnect,
// module reset, the action that only answers, the module's simple connect
// and the CPU test.

#include "CrDspActions.h"
#include "CrDspManProcC.h"

#include "HdModModuleDeviceSynchFacadeC.h"

namespace {

bool deallocate(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspResourceIdC* id = request.resourceId;
    if (id == nullptr || !id->isValid()) return false;
    CrDspResourceIdC* partner = id->getValue()->hiddenPartner();
    if (partner != nullptr && partner->isValid()) {
        CrDspResourceIdC copy(*partner);
        manager.deallocateResource(copy);
        partner->setInvalid();
    }
    return manager.deallocateResource(*id);
}

bool disconnect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    return request.resourceId != nullptr && manager.disconnectResource(*request.resourceId);
}

bool modulReset(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    return manager.dspModulReset(request.slotId);
}

bool answerOnly(CrDspManProcC&, DspInterfaceRequestRec const&, DspInterfaceReplyRec&) { return true; }

bool qirt7SimpleConnect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    unsigned char dsp = CrDspManProcC::anyDsp;
    if (request.resourceId == nullptr ||
        !HdModModuleDeviceSynchFacadeC::findQIRT7DspId(SmSlotIdC(request.slotId & 0xFF), dsp))
        return false;
    return manager.allocateResource(CrDspResourceEnumC::QIRT7SimpleConnect, *request.resourceId, dsp);
}

bool cpuTest(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    return manager.dspCpuTest(request.dspIndex);
}

const CrDspActionRowS generalRows[] = {
    {CrDspActionDealloc, deallocate},
    {CrDspActionDisconnect, disconnect},
    {CrDspActionModulReset, modulReset},
    {CrDspActionAnswerOnly, answerOnly},
    {CrDspActionAllocQIRT7SimpleConnect, qirt7SimpleConnect},
    {CrDspActionCpuTest, cpuTest},
};

}  // namespace

const CrDspActionFamilyS crDspGeneralActions = crDspActionFamily(generalRows);
