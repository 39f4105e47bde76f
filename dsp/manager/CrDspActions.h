#pragma once
// The actions of the DSP interface requests. Each family of resource kinds
// keeps its handlers in a table in a file of its own and is listed once in
// CrDspActionTable.cpp; the request server looks an action up there. An
// action without a handler fails. Handlers run in crDspManProc while the
// caller waits, and may fill the answer's fields.

#include "DspInterfaceRecords.h"

#include "CrConTimeSlotC.h"
#include "CrDspResourceC.h"
#include "CrDspValues.h"

#include <cstddef>

class CrDspManProcC;
class CrDspResourceConInfoC;

using CrDspActionHandler = bool (*)(CrDspManProcC& manager, DspInterfaceRequestRec const& request,
                                    DspInterfaceReplyRec& answer);

struct CrDspActionRowS {
    unsigned action;
    CrDspActionHandler handler;
};

struct CrDspActionFamilyS {
    CrDspActionRowS const* rows;
    std::size_t count;
};

template <std::size_t N>
constexpr CrDspActionFamilyS crDspActionFamily(CrDspActionRowS const (&rows)[N])
{
    return CrDspActionFamilyS{rows, N};
}

// The families.
extern const CrDspActionFamilyS crDspGeneralActions;
extern const CrDspActionFamilyS crDspToneActions;
extern const CrDspActionFamilyS crDspMixerActions;
extern const CrDspActionFamilyS crDspDectActions;
extern const CrDspActionFamilyS crDspWaveActions;
extern const CrDspActionFamilyS crDspSensorActions;
extern const CrDspActionFamilyS crDspIpMediaActions;

// Null for an action without a handler.
CrDspActionHandler crDspActionHandler(unsigned action);

// What handlers share.
// The caller's time slot behind timeSlot[index]; undefined when none.
CrConTimeSlotC crDspRequestSlot(DspInterfaceRequestRec const& request, unsigned index);
// An allocation of a kind on any DSP into the caller's id; the answer tells
// where the resource lies.
bool crDspAllocKind(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer,
                    CrDspResourceEnumC const& kind);
template <CrDspResourceEnumC::Values kind>
bool crDspAlloc(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return crDspAllocKind(manager, request, answer, kind);
}
// A connect with a connection record the caller's id goes into.
bool crDspConnect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, CrDspResourceConInfoC& conInfo);
// The resource behind the caller's id, when it is of class T and allocated;
// null else.
template <typename T>
T* crDspHeldResource(DspInterfaceRequestRec const& request)
{
    if (request.resourceId == nullptr || !request.resourceId->isValid()) return nullptr;
    auto* resource = dynamic_cast<T*>(request.resourceId->getValue());
    return resource != nullptr && resource->getInUse() ? resource : nullptr;
}
