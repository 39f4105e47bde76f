// The DSP manager's process: start-up, dispatch, the DSPs' life (added,
// registered, reset, loaded), settings and statistics.

#include "CrDspManProcC.h"

#include "CrDspInterfaceC.h"
#include "CrDspReport.h"
#include "CrDspResourceC.h"
#include "CrDspTrace.h"
#include "DspDriverClientRecords.h"

#include "ConstStr.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HdCmpDspDeviceSynchFacadeC.h"
#include "HdModModuleDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "oselsharedend.h"
#include "oselthread.h"

#include <cstring>

namespace {

const unsigned readySize = 8;
const unsigned statisticsSize = 488;
const unsigned statisticsOffset = 8;
const unsigned settingsOffset = 8;
const unsigned char ownLoadBuild10 = 19;
const unsigned char ownLoadBuild17 = 11;
const unsigned noMinType = 7;

unsigned char slotOf(CrDspDataC const* dsp)
{
    return static_cast<unsigned char>(static_cast<unsigned short>(dsp->getDspLocation()));
}

void send(SigRec* sig, OsLnhProcEnu to) { OsLnhDeviceSynchFacadeC::osLnhSend(&sig, to, true); }

}  // namespace

CrDspManProcC::CrDspManProcC() : ArPrcWatchDogC(ConstStr("crDspManProc")) {}

CrDspManProcC::~CrDspManProcC()
{
    // The DSP monitor reads the resource objects by their addresses, and the
    // holders' ids lead to them: in the program's stop the DSPs go once no
    // thread is left to reach them.
    std::vector<CrDspDataC*> dsps;
    dsps.swap(myDspList);
    osel_deleteAfterAllThreads([dsps] {
        for (CrDspDataC* dsp : dsps) delete dsp;
    });
}

void crDspManProc()
{
    CrDspManProcC process;
    process.startup();
}

void crDspCreateManagerThread()
{
    osel_createThread("crDspManProc", crDspManProc, 4096, 5, 0, 0, nullptr, &crDspManProc_, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}

void CrDspManProcC::prelude()
{
    CrMonSwiMonAsynchObserverC::attach();
    // The hardware side now hands its DSPs over.
    send(static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(readySize, DspManReadySig)), OsLnh_hdCmpMainProc);
}

void CrDspManProcC::hdlTraceAck() { CrMonSwiMonAsynchFacadeC::ackTraceSig(); }

bool CrDspManProcC::fits(SigRec* sig, unsigned size)
{
    const unsigned have = OsLibDeviceSynchFacadeC::bufSize(&sig);
    if (have >= size) return true;
    OsLibDeviceSynchFacadeC::ramlogPrintf("crDspManProc: 0x%04X of %u bytes is too short, ignored\n", sig->sigNo, have);
    return false;
}

CrDspDataC* CrDspManProcC::dspAt(unsigned index, unsigned sigNo)
{
    if (index < myDspList.size()) return myDspList[index];
    OsLibDeviceSynchFacadeC::ramlogPrintf("crDspManProc: 0x%04X names DSP %u of %u, ignored\n", sigNo, index,
                                          static_cast<unsigned>(myDspList.size()));
    return nullptr;
}

void CrDspManProcC::handleSig(SigRec*& sig)
{
    if (CrMonSwiMonAsynchObserverC::update(sig)) return;
    switch (sig->sigNo) {
    case DspAddSig:
        if (auto* add = record<DspAddRec>(sig)) addDsp(static_cast<long long>(add->dspDevice));
        return;
    case DspRegisterSig: registration(sig); return;
    case DspReplySig: dspReply(sig); return;
    case DspInterfaceRequestSig: handleInterfaceSignals(sig); return;
    case DspWaveRecorderStopSig: handleStopWaveRecorder(sig); return;
    case DspWaveRecorderStopTmoSig: handleStopWaveRecorderTmo(sig); return;
    case DspResponseTmoSig: responseTimeout(sig); return;
    case DspReloadCodeSig: {
        auto* load = record<DspReloadCodeRec>(sig);
        const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
        const unsigned nameRoom = size - offsetof(DspReloadCodeRec, fileName);
        if (load != nullptr && memchr(load->fileName, 0, nameRoom) != nullptr)
            dspReloadCode(load);
        else if (load != nullptr)
            OsLibDeviceSynchFacadeC::ramlogPrintf("crDspManProc: 0x470A without the end of its file name, ignored\n");
        return;
    }
    case DspMonStartSig: dspList(OsLibDeviceSynchFacadeC::sender(&sig)); return;
    case DspMonResourceListSig: resourceList(); return;
    case DspMonDisplayResourcesSig: displayResources(); return;
    case DspMonReadSig:
        if (auto* read = record<DspMonRWDspRec>(sig)) dspMemoryRead(read);
        return;
    case DspMonWriteSig:
        if (auto* write = record<DspMonRWDspRec>(sig, DspMonRWDspRec::headerSize)) dspMemoryWrite(write);
        return;
    case DspHwReadDirectSig:
        if (record<DspHwReadDirectRec>(sig, dspHwReadDirectSize) != nullptr) dspMemoryReadDirect(sig);
        return;
    case DspMonResetSig:
        if (auto* reset = record<DspMonResetRec>(sig, offsetof(DspMonResetRec, dspIndex) + 1))
            dspReset(reset->dspIndex, false);
        return;
    case DspMonDectHomologationSig:
        if (auto* homologation = record<DspMonDectHomologationRec>(sig)) dspDectHomologation(homologation);
        return;
    case DspResourceCountReqSig:
        if (auto* count = record<DspResourceCountReqRec>(sig))
            dspGetResourceCount(count, OsLibDeviceSynchFacadeC::sender(&sig));
        return;
    case DspMonUpdatesOnSig: monitorUpdates(true); return;
    case DspMonUpdatesOffSig:
    case DspMonEndSig: monitorUpdates(false); return;
    case DspMonTracingOnSig: CrDspSetTracing(true); return;
    case DspMonTracingOffSig: CrDspSetTracing(false); return;
    case DspMonNothingSig: return;
    case DspSwiMonTracingOnSig: CrDspSetCrTracing(true); return;
    case DspSwiMonTracingOffSig: CrDspSetCrTracing(false); return;
    case DspLecTailLengthSig:
        if (auto* bytes = record<unsigned char>(sig, settingsOffset + 1))
            myLecTailLength = bytes[settingsOffset];
        return;
    case DspMfToneDetFlagsSig:
        if (auto* bytes = record<unsigned char>(sig, settingsOffset + 2)) {
            myMfLowPowerSignal = bytes[settingsOffset];
            myMfSendDecisionValues = bytes[settingsOffset + 1];
        }
        return;
    case DspStatisticsSig: provideStatistics(OsLibDeviceSynchFacadeC::sender(&sig)); return;
    default: ArPrcWatchDogC::handleSig(sig); return;
    }
}

void CrDspManProcC::monitorUpdates(bool on)
{
    myDspMonUpdates = on ? 1 : 0;
    if (!on) return;
    for (CrDspDataC const* dsp : myDspList) dsp->updateDspMonitor();
}

CrDspDataC* CrDspManProcC::addDsp(long long dspDevice)
{
    const unsigned long long handle = static_cast<unsigned long long>(dspDevice);
    const unsigned char id = HdCmpDspDeviceSynchFacadeC::getDspId(handle);
    if (id < myDspList.size()) return nullptr;
    auto* dsp = new CrDspDataC(handle);
    myDspList.push_back(dsp);
    const unsigned char moduleType = dsp->getDspModType();
    if (moduleType != 10 && !(moduleType == 17 && id == 0)) return dsp;
    auto* load = static_cast<DspReloadCodeRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspReloadCodeRec), DspReloadCodeSig));
    if (load == nullptr) return dsp;
    load->dspIndex = id;
    load->dspLocalId = dsp->getDspLocalId();
    load->slot = slotOf(dsp);
    load->dspDevice = handle;
    load->dspBuild = moduleType == 10 ? ownLoadBuild10 : ownLoadBuild17;
    load->requestFlag = false;
    dspReloadCode(load);
    OsLibDeviceSynchFacadeC::freeBuf(&load);
    return dsp;
}

void CrDspManProcC::registration(SigRec* sig)
{
    registerDsp(record<DspRegisterRec>(sig));
    // A burst of registrations is served before anything else.
    const unsigned onlyRegistrations[] = {1, DspRegisterSig};
    while (SigRec* next = OsLibDeviceSynchFacadeC::receiveIf(onlyRegistrations)) {
        registerDsp(record<DspRegisterRec>(next));
        OsLibDeviceSynchFacadeC::freeBuf(&next);
    }
}

void CrDspManProcC::registerDsp(DspRegisterRec const* registration)
{
    if (registration == nullptr) return;
    CrDspDataC* dsp = dspAt(registration->dspId, DspRegisterSig);
    if (dsp == nullptr) return;
    // A DSP that registers has started afresh: no reply will echo the
    // command it was given before, and what waits behind that command was
    // meant for the objects this registration replaces. Kept, they would
    // hold every later command back for good.
    if (const std::size_t dropped = dsp->dropCommands())
        OsLibDeviceSynchFacadeC::ramlogPrintf(
            "crDspManProc: DSP %u registered with %u commands unanswered or waiting, dropped\n",
            static_cast<unsigned>(registration->dspId), static_cast<unsigned>(dropped));
    const bool again = dsp->getInitialised();
    if (again) {
        // The old objects go without a release: what they held is no longer
        // in use.
        for (unsigned short kind = 0; kind < CrDspResourceEnumC::count; ++kind)
            myUsedResources[kind] -= dsp->getPool(kind).inUse;
        dsp->removeResources();
    }
    dsp->addRegistration(registration);
    dsp->systemInitialisation();
    resourceInitialisation(dsp);
    if (again) dsp->enableDsp();
}

void CrDspManProcC::resourceInitialisation(CrDspDataC* dsp)
{
    dsp->createResources();
    dsp->establishResourceMinimum();
    dsp->toneInitialisation();
    if (HdCmpDspDeviceSynchFacadeC::getModule(dsp->getDspPtr()) == 0 && dsp->getDspLocalId() == 0) placeTonesOnHighway();
    for (unsigned short i = 0; i < dsp->getTotalResources(); ++i)
        myStatistics.resourcesCreated[dsp->getResource(i)->getType()]++;
}

void CrDspManProcC::dspReply(SigRec* sig)
{
    auto* reply = record<DspReplyRec>(sig);
    if (reply == nullptr) return;
    CrDspDataC* dsp = dspAt(reply->dspId, DspReplySig);
    if (dsp == nullptr) return;
    dsp->receiveDspSignal(reply);
    if (myDspMonUpdates != 0) dsp->updateDspMonitor();
}

void CrDspManProcC::responseTimeout(SigRec* sig)
{
    auto* timeout = record<DspResponseTmoRec>(sig);
    if (timeout == nullptr) return;
    CrDspDataC* dsp = dspAt(timeout->dspId, DspResponseTmoSig);
    if (dsp == nullptr) return;
    dsp->reallocTimer();
    crDspReport(MaSysSevEnuC::Error, 16454, dsp->getHwReset(), slotOf(dsp), dsp->getDspLocalId());
    if (crDspTracing()) DISPLAYERROR("[PBX-2417] DSP %u time-out: the central switching is not reset", timeout->dspId);
    dspReset(timeout->dspId, false);
}

void CrDspManProcC::dspReset(unsigned char dspIndex, bool resetFlag)
{
    CrDspDataC* dsp = dspAt(dspIndex, DspResetSig);
    if (dsp == nullptr || dsp->getDspPtr() == 0) return;
    auto* reset = static_cast<DspResetRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspResetRec), DspResetSig));
    if (reset == nullptr) return;
    reset->dspIndex = dspIndex;
    reset->slot = slotOf(dsp);
    reset->dspDevice = dsp->getDspPtr();
    reset->dspBuild = dsp->getDspBuildId();
    reset->dspProcess = dsp->getDspProcId();
    reset->resetFlag = resetFlag ? 1 : 0;
    dsp->disableDsp();
    // A DSP that does not register again in time is reset again.
    dsp->startTimer();
    send(reinterpret_cast<SigRec*>(reset), OsLnh_hdCmpMainProc);
}

bool CrDspManProcC::dspModulReset(unsigned short slot)
{
    bool reset = false;
    for (unsigned index = 0; index < myDspList.size() && myDspList[index]->getDspPtr() != 0; ++index) {
        if (slotOf(myDspList[index]) != slot) continue;
        dspReset(static_cast<unsigned char>(index), false);
        reset = true;
    }
    return reset;
}

bool CrDspManProcC::dspSetInService(unsigned short slot)
{
    bool matched = false;
    for (CrDspDataC* dsp : myDspList) {
        if (dsp->getDspPtr() == 0) break;
        if (slotOf(dsp) != slot) continue;
        dsp->setInService(true);
        matched = true;
    }
    return matched;
}

void CrDspManProcC::dspReloadCode(DspReloadCodeRec* request)
{
    if (request->voipMode != SmVoIPModeTag::Keep) myVoIPMode = static_cast<unsigned char>(request->voipMode);
    myRtpOption = request->rtpOption;
    auto* copy = static_cast<DspReloadCodeRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request)));
    if (copy == nullptr) return;
    if (request->fileName[0] != '\0') {
        CrDspDataC* dsp = dspAt(request->dspIndex, DspReloadCodeSig);
        if (dsp == nullptr || dsp->getDspPtr() == 0) {
            OsLibDeviceSynchFacadeC::freeBuf(&copy);
            return;
        }
        copy->dspDevice = dsp->getDspPtr();
        copy->slot = slotOf(dsp);
    } else {
        void* device = reinterpret_cast<void*>(copy->dspDevice);
        HdModModuleDeviceSynchFacadeC::findDspDeviceByLocalId(SmSlotIdC(request->slot), request->dspLocalId, device);
        copy->dspDevice = reinterpret_cast<unsigned long long>(device);
        for (unsigned index = 0; index < myDspList.size(); ++index) {
            CrDspDataC* dsp = myDspList[index];
            if (dsp->getDspPtr() != copy->dspDevice) continue;
            copy->dspIndex = static_cast<unsigned char>(index);
            dsp->updateDspResources(request);
            dsp->getResourceCount(copy->resourceCounts);
            break;
        }
    }
    if (CrDspDataC* dsp = dspAt(copy->dspIndex, DspReloadCodeSig)) {
        copy->dspProcess = dsp->getDspProcId();
        dsp->disableDsp();
    }
    send(reinterpret_cast<SigRec*>(copy), OsLnh_hdCmpMainProc);
}

void CrDspManProcC::getStatistics(SwitchLogDspResourceStatisticsS& out) const { out = myStatistics; }

void CrDspManProcC::resetStatistics()
{
    for (unsigned kind = 0; kind < CrDspResourceEnumC::count; ++kind)
        myStatistics.allocations[kind] = myStatistics.allocationFailures[kind] = myStatistics.peakInUse[kind] = 0u;
}

void CrDspManProcC::provideStatistics(unsigned pid)
{
    auto* answer = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(statisticsSize, DspStatisticsSig));
    if (answer == nullptr) return;
    SwitchLogDspResourceStatisticsS statistics;
    getStatistics(statistics);
    memcpy(answer + statisticsOffset, &statistics, sizeof statistics);
    OsLibDeviceSynchFacadeC::send(&answer, pid);
}

unsigned CrDspManProcC::getResourceMinType(unsigned short location, unsigned char localId) const
{
    for (CrDspDataC const* dsp : myDspList)
        if (dsp->getDspLocalId() == localId && static_cast<unsigned short>(dsp->getDspLocation()) == location)
            return dsp->getResourceMinType();
    return noMinType;
}
