// The recorder stop in two steps: the client's id is given up and the
// driver told at once, the recorder itself is released a second later from
// the manager's own time-out, found again by its DSP and resource id (a
// registration in between may have removed it).

#include "CrDspManProcC.h"

#include "CrDspSpiProcessingC.h"
#include "CrDspWaitingCallers.h"
#include "DspDriverClientRecords.h"
#include "DspInterfaceRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <algorithm>

namespace {

const unsigned stopDelayMs = 1000;

DspWaveStopRec* copyAs(DspWaveStopRec* stop, unsigned sigNo)
{
    auto* copy = static_cast<DspWaveStopRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&stop)));
    if (copy != nullptr) copy->sigNo = sigNo;
    return copy;
}

void sendToDriver(DspWaveStopRec* sig, OsLnhProcEnu driver)
{
    if (sig == nullptr) return;
    auto* out = reinterpret_cast<SigRec*>(sig);
    OsLnhDeviceSynchFacadeC::osLnhSend(&out, driver, true);
}

CrDspSpiProcessingBaseC* recorderOf(CrDspDataC const& dsp, unsigned short recorderId)
{
    for (unsigned short i = 0; i < dsp.getTotalResources(); ++i) {
        CrDspResourceC* resource = dsp.getResource(i);
        if (resource->getId() == recorderId) return dynamic_cast<CrDspSpiProcessingBaseC*>(resource);
    }
    return nullptr;
}

}  // namespace

void CrDspManProcC::handleStopWaveRecorder(SigRec* sig)
{
    auto* stop = record<DspWaveStopRec>(sig);
    if (stop == nullptr) return;
    const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
    CrDspWaitingCallersC::ServingC serving(stop->requestNumber, from);
    if (!serving.callerWaits()) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("crDspManProc: 0x4711 number %u from 0x%08X has no waiting caller, dropped\n",
                                              stop->requestNumber, from);
        return;
    }
    CrDspResourceIdC* id = stop->resourceId;
    auto* recorder = id != nullptr && id->isValid() ? dynamic_cast<CrDspSpiProcessingBaseC*>(id->getValue()) : nullptr;
    if (recorder == nullptr || !recorder->getInUse()) return;
    id->setInvalid();
    // The caller's id is no longer the recorder's: nothing may write into
    // it once the caller has gone on.
    recorder->resetResourceId();
    CrDspDataC* dsp = recorder->getOwner();
    stop->dspDevice = dsp->getDspPtr();
    stop->channel = recorder->getChannel();
    const WaveStopS pending{++myLastWaveStopToken, dsp, recorder->getId(), dsp->getDspProcId()};
    if (DspWaveStopRec* timed = copyAs(stop, DspWaveRecorderStopTmoSig)) {
        timed->requestNumber = pending.token;
        timed->resourceId = nullptr;
        timed->recorderId = pending.recorderId;
        timed->dspId = recorder->getDspId();
        OseTmoCancelInfo info{0, 0};
        OsLibDeviceSynchFacadeC::setTimeout(stopDelayMs, reinterpret_cast<void**>(&timed), &info);
        myWaveStops.push_back(pending);
    }
    sendToDriver(copyAs(stop, DspWaveRecorderStopSig), pending.driver);
    auto* answer = static_cast<DspInterfaceReplyRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspInterfaceReplyRec), DspInterfaceReplySig));
    if (answer == nullptr) return;
    answer->requestNumber = stop->requestNumber;
    serving.served(0);
    OsLibDeviceSynchFacadeC::send(&answer, from);
}

void CrDspManProcC::handleStopWaveRecorderTmo(SigRec* sig)
{
    auto* timed = record<DspWaveStopRec>(sig);
    if (timed == nullptr) return;
    // Only a time-out this manager set: its token is waiting.
    auto pending = std::find_if(myWaveStops.begin(), myWaveStops.end(),
                                [timed](WaveStopS const& stop) { return stop.token == timed->requestNumber; });
    if (pending == myWaveStops.end()) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("crDspManProc: 0x4712 with no recorder stop of its own, ignored\n");
        return;
    }
    const WaveStopS stop = *pending;
    myWaveStops.erase(pending);
    sendToDriver(copyAs(timed, DspWaveRecorderStoppedSig), stop.driver);
    CrDspSpiProcessingBaseC* recorder = recorderOf(*stop.dsp, stop.recorderId);
    if (recorder == nullptr) return;
    if (recorder->getInUse()) recorder->disconnect();
    releaseResource(recorder);
}
