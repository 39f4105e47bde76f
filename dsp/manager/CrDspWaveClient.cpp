// The wave player and recorder operations of the DSP client: the player's
// driver start answered before its channel is set up, the recorder's start
// after it, and the recorder stop the manager finishes on its own.

#include "CrDspInterfaceC.h"

#include "CrDspDriverSignals.h"
#include "CrDspReport.h"
#include "CrDspRequest.h"

#include "CrConCodecListEnum.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstddef>

namespace {

const unsigned waveStartSize = 40;
const unsigned playerStopSize = 48;

bool allocByList(CrDspResourceIdC& id, unsigned codecList)
{
    switch (codecList) {
    case CrConCodecListG711: return crDspAsk(CrDspActionAllocWaveList1, &id);
    case CrConCodecListG729: return crDspAsk(CrDspActionAllocWaveList2, &id);
    case CrConCodecListG729OrG711: return crDspAsk(CrDspActionAllocWaveList3, &id);
    default: return false;
    }
}

DspWaveStartRec* waveStart(unsigned sigNo, unsigned long long device, unsigned short channel,
                           SmPortReferenceC portRef, unsigned short value)
{
    auto* start = static_cast<DspWaveStartRec*>(OsLibDeviceSynchFacadeC::allocSigClear(waveStartSize, sigNo));
    if (start == nullptr) return nullptr;
    start->dspDevice = device;
    start->portReference = static_cast<unsigned short>(portRef);
    start->value = value;
    start->channel = channel;
    return start;
}

void stopPlayer(CrDspResourceIdC const& id) { crDspStopAtDriver(id, DspWavePlayerStopSig, playerStopSize); }

}  // namespace

bool CrDspInterfaceC::allocWaveFilePlayer(CrDspResourceIdC& id, unsigned codecList) { return allocByList(id, codecList); }

bool CrDspInterfaceC::allocWaveFileRecorder(CrDspResourceIdC& id, unsigned codecList)
{
    return allocByList(id, codecList);
}

bool CrDspInterfaceC::allocCallRecorder(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocCallRecorder, 255);
}

bool CrDspInterfaceC::connectWaveFilePlayer(CrDspResourceIdC const& id, CrConTimeSlotC const& slot,
                                            SmPortReferenceC portRef, unsigned short value, unsigned codec,
                                            unsigned char volume)
{
    // Without a channel there is no driver to tell.
    if (!id.isValid()) return false;
    CrDspResourcePlaceS const& place = id.getPlace();
    DspWaveStartRec* start = waveStart(DspWavePlayerStartSig, place.dspDevice, place.channel, portRef, value);
    if (start == nullptr) return false;
    start->process = OsLibDeviceSynchFacadeC::getCurrentPid();
    start->codec = codec;
    crDspDropStale(DspWavePlayerStartedSig);
    crDspSendToDriver(start, place.dspProcess);
    SigRec* started = OsLibDeviceSynchFacadeC::receiveSigTmo(wavePlayerLimitMs, DspWavePlayerStartedSig);
    const bool driverReady = started != nullptr && started->sigNo == DspWavePlayerStartedSig;
    if (started != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&started);
    if (!driverReady) {
        crDspReport(MaSysSevEnuC::Warning, 20309);
        stopPlayer(id);
        return false;
    }
    const bool connected = crDspAsk(CrDspActionConnectWavePlayer, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slot;
        request.codec = codec;
        request.volume = volume;
    });
    if (!connected) stopPlayer(id);
    return connected;
}

bool CrDspInterfaceC::disconnectWaveFilePlayer(CrDspResourceIdC const& id)
{
    stopPlayer(id);
    return myDisconnectResource(id);
}

bool CrDspInterfaceC::connectWaveFileRecorder(CrDspResourceIdC const& id, CrConTimeSlotC const& slot,
                                              SmPortReferenceC portRef, unsigned short value, unsigned codec)
{
    CrDspRequestC request(CrDspActionConnectWaveRecorder, const_cast<CrDspResourceIdC*>(&id));
    if (!request.ready()) return false;
    request->timeSlot[1] = &slot;
    request->codec = codec;
    if (!request.perform()) return false;
    DspInterfaceReplyRec const& answer = request.answer();
    crDspSendToDriver(waveStart(DspWaveRecorderStartSig, reinterpret_cast<unsigned long long>(answer.dspDevice),
                                answer.channel, portRef, value),
                      answer.dspProcess);
    return true;
}

bool CrDspInterfaceC::disconnectAndDeallocWaveFileRecorder(CrDspResourceIdC& id)
{
    CrDspRequestC stop(DspWaveRecorderStopSig, sizeof(DspWaveStopRec), offsetof(DspWaveStopRec, requestNumber));
    if (!stop.ready()) return false;
    auto* record = stop.as<DspWaveStopRec>();
    record->dspDevice = id.getPlace().dspDevice;
    record->channel = id.getPlace().channel;
    record->resourceId = &id;
    stop.perform();
    return stop.answered();
}
