// A DSP's identity, registration and the records it gives the DSP monitor.

#include "CrDspDataC.h"

#include "CrDspDectProcessingC.h"
#include "CrDspReport.h"
#include "CrDspResourceC.h"

#include "HdCmpDspDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

CrDspDataC::CrDspDataC(unsigned long long dspHandle) : myDspHandle(dspHandle)
{
    myDspId = HdCmpDspDeviceSynchFacadeC::getDspId(dspHandle);
    myLocation = HdCmpDspDeviceSynchFacadeC::getSlot(dspHandle);
    myModuleType = HdCmpDspDeviceSynchFacadeC::getModType(dspHandle);
    myDspType = myLocation == CrDspLocationEnumC::Baseplate ? CrDspTypeEnumC::Central : CrDspTypeEnumC::Module;
    myTmoSignal = newTimeoutSignal();
    updateDspProcId();
    myVirtualSlots.assign(virtualSlots, false);
    myVirtualSlotCount = virtualSlots;
    unsigned char reserved;
    allocateVirtualTs(reserved);
    allocateVirtualTs(reserved);
    for (auto& wanted : myWanted) wanted = 0;
    updateResourceMinType();
    setDspResources();
}

CrDspDataC::~CrDspDataC()
{
    for (CrDspResourceC* resource : myAllPool.resources) delete resource;
    for (CrDspResourceC* resource : myRetired) delete resource;
}

void CrDspDataC::addRegistration(DspRegisterRec const* registration)
{
    myRegistered = *registration;
    myLocalId = registration->localId;
    myDspType = static_cast<unsigned short>(registration->dspType);
    myModuleType = HdAllModuleTypeEnum(registration->moduleType);
    myLocation = static_cast<unsigned short>(registration->location);
    mySoftwareMajor = static_cast<unsigned char>(registration->softwareVersion >> 8);
    mySoftwareMinor = static_cast<unsigned char>(registration->softwareVersion);
    myCompileCode = getCompileCode(registration->firmwareWord);
    myChipVersion = static_cast<unsigned char>(registration->firmwareWord);
    myDfcpMajor = static_cast<unsigned char>(registration->dfcpVersion >> 8);
    myDfcpMinor = static_cast<unsigned char>(registration->dfcpVersion);
}

CrDspCompileCodeEnumC CrDspDataC::getCompileCode(unsigned short firmwareWord) const
{
    const unsigned family = firmwareWord >> 13;
    const unsigned image = (firmwareWord >> 8) & 0x1F;
    const unsigned char unknown = CrDspCompileCodeEnumC::Undef;
    switch (family) {
    case 0: return image <= 4 ? static_cast<unsigned char>(16 + image) : unknown;
    case 1: return image == 0 ? static_cast<unsigned char>(21) : unknown;
    case 2:
        if (image <= 8) return static_cast<unsigned char>(image);
        if (image == 11) return static_cast<unsigned char>(9);
        return image == 12 ? static_cast<unsigned char>(10) : unknown;
    case 3:
        switch (image) {
        case 0: return static_cast<unsigned char>(11);
        case 2: return static_cast<unsigned char>(12);
        case 3: return static_cast<unsigned char>(13);
        case 4: return static_cast<unsigned char>(14);
        case 5: return static_cast<unsigned char>(15);
        case 15: return static_cast<unsigned char>(22);
        default: return unknown;
        }
    default: return unknown;
    }
}

void CrDspDataC::getRegistration(DspMonDspInfoRec* info) const
{
    info->dspType = static_cast<DspTypeEnu>(myDspType);
    info->location = static_cast<SlotTypeEnum>(myLocation);
    info->softwareMajor = mySoftwareMajor;
    info->compileCode = myCompileCode;
    info->softwareMinor = mySoftwareMinor;
    info->chipVersion = myChipVersion;
    info->dfcpMajor = myDfcpMajor;
    info->dfcpMinor = myDfcpMinor;
}

void CrDspDataC::updateDspMonitor() const
{
    auto* update = static_cast<DspMonResourceUpdateRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonResourceUpdateRec), DspMonResourceUpdateSig));
    if (update == nullptr) return;
    update->dspId = HdCmpDspDeviceSynchFacadeC::getDspId(myDspHandle);
    for (unsigned kind = 0; kind < CrDspResourceEnumC::count; ++kind) {
        update->inUse[kind] = myPools[kind].inUse;
        update->active[kind] = myPools[kind].active;
    }
    auto* sig = reinterpret_cast<SigRec*>(update);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crDspMonProc, true);
}

void CrDspDataC::dectHomologation() { dectUpdateAll(false); }

void CrDspDataC::dectHomologation2() { dectUpdateAll(true); }

void CrDspDataC::dectUpdateAll(bool tuningWord)
{
    for (CrDspResourceC* resource : myPools[CrDspResourceEnumC::DectProcessing].resources) {
        auto* dect = dynamic_cast<CrDspDectProcessingC*>(resource);
        if (dect == nullptr || !dect->getInUse()) continue;
        const unsigned short word = tuningWord ? CrDspDectProcessingC::getTuningWord() : dect->getCtrlWord();
        if (!dect->update(word)) crDspReport(MaSysSevEnuC::Error, 16486);
    }
}
