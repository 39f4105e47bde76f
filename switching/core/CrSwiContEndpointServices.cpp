// Tones (0x6C1A, 0x6C1B), DTMF receivers (0x6C28, 0x6C29) and MF tones and
// receivers (0x6C49 to 0x6C4C) on single endpoints.

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "SwitchCmdRecords.h"
#include "SwitchServiceRecords.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

void CrSwiContC::executeToneCommand(SigRec*& sig)
{
    const bool start = sig->sigNo == SwitchStartToneSig;
    CrConErrorC result;
    if (crswi__holds(sig, sizeof(SwitchCmdRec))) {
        auto const& request = *reinterpret_cast<SwitchCmdRec const*>(sig);
        const CrSwiMgrC::PortS port{SmPortReferenceC(request.portRefA), request.channelA};
        if (start ? mySwiMgr.startTone(result, port, request.tone, request.routeId1) : mySwiMgr.stopTone(result, port))
            return;
        result.setPortRefChannel1(port.portRef, port.channel);
    }
    answerCommandFailure(sig, result, start ? CrConErrorC::StartTone : CrConErrorC::StopTone, true);
}

void CrSwiContC::executeDtmfReceiverCommand(SigRec*& sig)
{
    const bool start = sig->sigNo == SwitchStartDtmfReceiverSig;
    if (!crswi__holds(sig, start ? unsigned(sizeof(SwitchStartDtmfReceiverRec)) : unsigned(sizeof(SwitchPortCmdRec))))
        return;
    auto* request = reinterpret_cast<SwitchPortCmdRec*>(sig);
    const CrSwiMgrC::PortS port{SmPortReferenceC(request->portRef), request->channel};
    CrConErrorC result;
    if (start ? mySwiMgr.startDtmfReceiver(result, reinterpret_cast<SwitchStartDtmfReceiverRec*>(sig))
              : mySwiMgr.stopDtmfReceiver(result, port))
        return;
    crswi__traceError("Could not %s a DTMF receiver for pRef: %03u,%03u", start ? "start" : "stop",
                      unsigned(port.portRef), port.channel);
    result.setPortRefChannel1(port.portRef, port.channel);
    answerCommandFailure(sig, result, start ? CrConErrorC::StartDtmfReceiver : CrConErrorC::StopDtmfReceiver, start);
    if (!start) MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20195, 0, 0, 0, 0, ArNodeIdC());
}

void CrSwiContC::executeMfCommand(SigRec*& sig)
{
    struct MfS {
        unsigned sigNo;
        unsigned size;
        bool (CrSwiMgrC::*operation)(CrConErrorC&, SigRec*);
        CrConErrorC::SwitchingRequest request;
        char const* failed;
    };
    static const MfS requests[] = {
        {SwitchStartMfToneSig, sizeof(SwitchStartMfToneRec), &CrSwiMgrC::startMfTone, CrConErrorC::StartMfTone,
         "Could not start an MF Tone generator for pRef: %03u,%03u"},
        {SwitchStopMfToneSig, switchStopMfSize, &CrSwiMgrC::stopMfTone, CrConErrorC::StopMfTone,
         "Could not stop an MF Tone generator for pRef: %03u,%03u"},
        {SwitchStartMfReceiverSig, sizeof(SwitchStartMfToneReceiverRec), &CrSwiMgrC::startMfToneReceiver,
         CrConErrorC::StartMfToneReceiver, "Could not start an MF Tone receiver for pRef: %03u,%03u"},
        {SwitchStopMfReceiverSig, switchStopMfSize, &CrSwiMgrC::stopMfToneReceiver, CrConErrorC::StopMfToneReceiver,
         "Could not stop an MF Tone receiver for pRef: %03u,%03u"},
    };
    for (MfS const& mf : requests) {
        if (mf.sigNo != sig->sigNo) continue;
        if (!crswi__holds(sig, mf.size)) return;
        CrConErrorC result;
        if ((mySwiMgr.*mf.operation)(result, sig)) return;
        auto const* request = reinterpret_cast<SwitchStartMfToneRec const*>(sig);
        const SmPortReferenceC portRef(request->portRef);
        const unsigned channel = request->channel;
        crswi__traceError(mf.failed, unsigned(portRef), channel);
        result.setPortRefChannel1(portRef, channel);
        answerCommandFailure(sig, result, mf.request, false);
        return;
    }
}
