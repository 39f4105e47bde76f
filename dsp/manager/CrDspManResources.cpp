// The DSP manager's resources: allocation with its statistics, release,
// connect and disconnect, and the permanent tone bank.

#include "CrDspManProcC.h"

#include "CrDspConInfo.h"
#include "CrDspReport.h"
#include "CrDspResourceC.h"
#include "CrDspTrace.h"

#include "HeapStr.h"

namespace {

struct ToneBankEntryS {
    unsigned char slot;
    unsigned tone;
    unsigned attenuation;
};

// The call-progress tones on H8M highway 0; slot 2 stays free.
const ToneBankEntryS toneBank[CrDspManProcC::toneBankSize] = {
    {1, 16, 0},   {3, 17, 0},   {4, 28, 0},   {5, 29, 16},  {6, 24, 14},  {7, 20, 14},  {8, 20, 22},
    {9, 21, 14},  {10, 21, 22}, {11, 21, 30}, {12, 22, 14}, {13, 23, 30}, {14, 26, 8},  {15, 25, 16},
    {16, 23, 14}, {17, 27, 24}, {18, 30, 32}, {19, 31, 22}, {20, 19, 24},
};

const unsigned char toneBankHighway = 0;

// Sensor and GPIO come and go with every read and write: not traced.
bool traced(CrDspResourceEnumC const& type)
{
    return crDspTracing() && !(type == CrDspResourceEnumC::TempSensor) && !(type == CrDspResourceEnumC::Gpio);
}

HeapStr nameOf(CrDspResourceEnumC const& type)
{
    HeapStr name;
    type.toStr(name);
    return name;
}

}  // namespace

bool CrDspManProcC::allocateResource(CrDspResourceEnumC const& type, CrDspResourceIdC& id, unsigned char dsp)
{
    // The resource the id holds would be lost.
    if (id.isValid()) return false;
    CrDspResourceC* resource = nullptr;
    if (dsp == anyDsp) {
        for (CrDspDataC* candidate : myDspList)
            if ((resource = candidate->allocateResource(type)) != nullptr) break;
    } else if (CrDspDataC* named = dspAt(dsp, 0)) {
        resource = named->allocateResource(type);
    }
    countAllocation(type, resource != nullptr);
    if (resource == nullptr) {
        if (crDspTracing()) DISPLAY("%s not allocated", nameOf(type).cstr());
        return false;
    }
    CrDspDataC const* owner = resource->getOwner();
    id.setPlace(CrDspResourcePlaceS{resource->getDspId(), 0xFFFF, resource->getChannel(),
                                    static_cast<unsigned>(owner->getDspProcId()), owner->getDspPtr()});
    id.setValue(resource);
    resource->setResourceId(id);
    if (traced(type)) {
        DISPLAY("ResId %3d, %s: allocated", resource->getId(), nameOf(type).cstr());
        DISPLAY("ResId %3d, DSP:%2d | used resource:%3d", resource->getId(), resource->getDspId(),
                myUsedResources[type]);
    }
    return true;
}

unsigned char CrDspManProcC::dspIndexOf(CrDspDataC const* dsp) const
{
    for (std::size_t i = 0; i < myDspList.size() && i < anyDsp; ++i)
        if (myDspList[i] == dsp) return static_cast<unsigned char>(i);
    return anyDsp;
}

void CrDspManProcC::countAllocation(CrDspResourceEnumC const& type, bool found)
{
    if (!found) {
        myStatistics.allocationFailures[type]++;
        return;
    }
    myStatistics.allocations[type]++;
    const int used = ++myUsedResources[type];
    if (used > static_cast<int>(static_cast<unsigned>(myStatistics.peakInUse[type])))
        myStatistics.peakInUse[type] = static_cast<unsigned>(used);
}

bool CrDspManProcC::deallocateResource(CrDspResourceIdC& id)
{
    CrDspResourceC* resource = id.isValid() ? id.getValue() : nullptr;
    if (resource == nullptr) return false;
    if (!releaseResource(resource)) {
        if (crDspTracing()) DISPLAYERROR("Dsp Resource not allocated");
        return false;
    }
    id.setInvalid();
    return true;
}

bool CrDspManProcC::releaseResource(CrDspResourceC* resource)
{
    if (!resource->getOwner()->deallocateResource(resource)) return false;
    resource->resetResourceId();
    const CrDspResourceEnumC type = resource->getType();
    if (traced(type)) DISPLAY("ResId %3d, %s: deallocated", resource->getId(), nameOf(type).cstr());
    --myUsedResources[type];
    return true;
}

bool CrDspManProcC::connectResource(CrDspResourceConInfoC* conInfo)
{
    CrDspResourceC* resource = conInfo->resourceId.isValid() ? conInfo->resourceId.getValue() : nullptr;
    return resource != nullptr && resource->getInUse() && resource->connect(conInfo);
}

bool CrDspManProcC::disconnectResource(CrDspResourceIdC const& id)
{
    CrDspResourceC* resource = id.isValid() ? id.getValue() : nullptr;
    return resource != nullptr && resource->getInUse() && resource->disconnect();
}

void CrDspManProcC::placeTonesOnHighway()
{
    bool failed = false;
    CrDspToneGenConInfoC conInfo;
    for (unsigned i = 0; i < toneBankSize; ++i) {
        if (!allocateResource(CrDspResourceEnumC::ToneGenerator, myToneBankIds[i], anyDsp)) {
            failed = true;
            continue;
        }
        conInfo.resourceId = myToneBankIds[i];
        conInfo.timeSlot = CrConTimeSlotC(toneBankHighway, toneBank[i].slot);
        conInfo.tone = crDspToneEnum(toneBank[i].tone);
        conInfo.attenuation = crDspAttenuationEnum(toneBank[i].attenuation);
        if (!connectResource(&conInfo)) failed = true;
    }
    if (failed) crDspReport(MaSysSevEnuC::Error, 16483);
}
