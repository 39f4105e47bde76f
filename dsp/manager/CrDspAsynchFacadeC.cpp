#include "CrDspAsynchFacadeC.h"

#include "DspSignals.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <chrono>
#include <cstring>

namespace {

const unsigned tracingSize = 8;
const unsigned tailLengthSize = 12;
const unsigned tailLengthOffset = 8;

bool sendToManager(void* sig, ArNodeIdC const& node, bool freeOnFailure)
{
    auto* out = static_cast<SigRec*>(sig);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&out, node, OsLnh_crDspManProc, freeOnFailure);
}

// Answers left over from an earlier request whose wait ended first.
void dropStaleCounts()
{
    const unsigned counts[] = {1, DspResourceCountSig};
    while (SigRec* stale = OsLibDeviceSynchFacadeC::receiveIf(counts)) {
        if (stale->sigNo != DspResourceCountSig) {
            // The shutdown signal stays for the caller's own loop.
            OsLibDeviceSynchFacadeC::send(&stale, OsLibDeviceSynchFacadeC::getCurrentPid());
            OsLibDeviceSynchFacadeC::freeBuf(&stale);
            return;
        }
        OsLibDeviceSynchFacadeC::ramlogPrintf("CR: DspResourceCountReq dropped a late response\n");
        OsLibDeviceSynchFacadeC::freeBuf(&stale);
    }
}

// The reply, or null with the failure text.
DspResourceCountRec* awaitCounts(char const*& failure)
{
    auto* reply = reinterpret_cast<DspResourceCountRec*>(
        OsLibDeviceSynchFacadeC::receiveSigTmo(CrDspAsynchFacadeC::countLimitMs, DspResourceCountSig));
    if (reply == nullptr) {
        failure = "Response timeout";
        return nullptr;
    }
    if (reply->sigNo != DspResourceCountSig) {
        // The shutdown signal: back to the queue, so the thread still stops.
        failure = "Shutdown";
        OsLibDeviceSynchFacadeC::send(&reply, OsLibDeviceSynchFacadeC::getCurrentPid());
        OsLibDeviceSynchFacadeC::freeBuf(&reply);
        return nullptr;
    }
    if (OsLibDeviceSynchFacadeC::bufSize(&reply) < sizeof(DspResourceCountRec)) {
        failure = "Bad response received";
        OsLibDeviceSynchFacadeC::freeBuf(&reply);
        return nullptr;
    }
    return reply;
}

}  // namespace

bool CrDspAsynchFacadeC::sendLoadDspSoftwareReq(ArNodeIdC const& node, SmSlotIdC const& slot,
                                                SmDspDeviceIdC const& dspId, SmCircuitBoardTypeC const& boardType,
                                                SmDspBuildC const& build, unsigned char const (&functionCounts)[11],
                                                SmSVMModeC const& svmMode, SmVoIPModeC const& voipMode,
                                                unsigned char rtpOption, OsLnhProcEnu requester)
{
    auto* load = static_cast<DspReloadCodeRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspReloadCodeRec), DspReloadCodeSig));
    const unsigned nodeId = static_cast<unsigned short>(node);
    const unsigned localId = static_cast<unsigned char>(dspId - 1);
    const unsigned slotId = static_cast<unsigned char>(slot);
    if (load == nullptr) return false;
    load->dspLocalId = static_cast<unsigned char>(localId);
    load->slot = static_cast<unsigned char>(slot);
    load->nodeId = static_cast<unsigned short>(node);
    load->boardType = static_cast<unsigned char>(boardType);
    load->dspBuild = static_cast<unsigned char>(build);
    memcpy(load->functionCounts, functionCounts, sizeof load->functionCounts);
    load->svmMode = static_cast<unsigned char>(svmMode);
    load->voipMode = static_cast<unsigned char>(voipMode);
    load->rtpOption = rtpOption;
    load->requestFlag = true;
    load->requester = static_cast<unsigned>(requester);
    for (unsigned attempt = 1; attempt <= loadAttempts; ++attempt) {
        if (!sendToManager(load, node, false)) continue;
        OsLibDeviceSynchFacadeC::ramlogPrintf(
            "CR: Loading DSP firmware on node %d, DSP Id %d, slot %d succeeded after %d attempt(s).\n", nodeId,
            localId, slotId, attempt);
        return true;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&load);
    OsLibDeviceSynchFacadeC::ramlogPrintf(
        "CR: Loading DSP firmware failed (could not send signal) Node: %d DSP Id: %d Slot: %d\n", nodeId, localId,
        slotId);
    return false;
}

void CrDspAsynchFacadeC::sendAndWaitDspResourceCountReq(ArNodeIdC const& node, SmSlotIdC const& slot,
                                                        SmDspDeviceIdC const& dspId,
                                                        SignalT<unsigned short> (&counts)[DspResourceCountRec::kinds])
{
    for (auto& count : counts) count = 0;
    const unsigned nodeId = static_cast<unsigned short>(node);
    const unsigned slotId = static_cast<unsigned char>(slot);
    const unsigned device = static_cast<unsigned char>(dspId);
    auto* request = static_cast<DspResourceCountReqRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspResourceCountReqRec), DspResourceCountReqSig));
    if (request == nullptr) return;
    request->dspLocalId = static_cast<unsigned char>(device - 1);
    request->location = static_cast<unsigned short>(slotId);
    dropStaleCounts();
    bool sent = false;
    for (unsigned attempt = 1; attempt <= countAttempts && !sent; ++attempt) {
        void* copy = OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request));
        sent = copy != nullptr && sendToManager(copy, node, true);
        if (sent)
            OsLibDeviceSynchFacadeC::ramlogPrintf(
                "CR: Node %d: DspResourceCountReq sent to peer successfull (slot %d dspid %d) after %d attempt(s)\n",
                nodeId, slotId, device, attempt);
    }
    OsLibDeviceSynchFacadeC::freeBuf(&request);
    char const* failure = nullptr;
    if (!sent) {
        OsLibDeviceSynchFacadeC::ramlogPrintf(
            "CR: Node %d: DspResourceCountReq sent to peer FAILED (slot %d dspid %d) after %d attempt(s)\n", nodeId,
            slotId, device, countAttempts);
        failure = "Unable to send signal";
    } else if (DspResourceCountRec* reply = awaitCounts(failure)) {
        if (reply->dspLocalId + 1u != device || reply->location != slotId)
            failure = "Bad response received";
        else
            memcpy(counts, reply->resourceCounts, sizeof counts);
        OsLibDeviceSynchFacadeC::freeBuf(&reply);
    }
    if (failure != nullptr)
        OsLibDeviceSynchFacadeC::ramlogPrintf("CR: Node %d: DspResourceCountReq FAILED for slot %d dspId %d: %s\n",
                                              nodeId, slotId, device, failure);
}

void CrDspAsynchFacadeC::sendEnableSwiMonTracing(bool on)
{
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(tracingSize, on ? DspSwiMonTracingOnSig : DspSwiMonTracingOffSig);
    if (sig == nullptr) return;
    auto* out = static_cast<SigRec*>(sig);
    OsLnhDeviceSynchFacadeC::osLnhSend(&out, OsLnh_crDspManProc, true);
}

bool CrDspAsynchFacadeC::sendRtpLecTailLength(ArNodeIdC const& node, SmRtpLecTailLengthC const& length)
{
    auto* sig = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(tailLengthSize, DspLecTailLengthSig));
    if (sig == nullptr) return false;
    sig[tailLengthOffset] = static_cast<unsigned char>(length);
    return sendToManager(sig, node, true);
}
