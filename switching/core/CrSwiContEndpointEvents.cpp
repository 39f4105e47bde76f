// DTMF jobs (family 0x2B), the DSP detectors' digits and telephone events,
// and the call-recording requests, each handed to the switch manager.

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "SwitchRecords.h"
#include "SwitchServiceRecords.h"

#include "DspEventRecords.h"
#include "DspIpMediaEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"

void CrSwiContC::handleDtmfJobFamily(SigRec*& sig)
{
    switch (sig->sigNo) {
    case DtmfJobStartSig:
    case DtmfJobKillSig: {
        if (!crswi__holds(sig, sizeof(SwitchDtmfRec))) return;
        auto* request = reinterpret_cast<SwitchDtmfRec*>(sig);
        if (sig->sigNo == DtmfJobStartSig)
            mySwiMgr.dtmfStartJob(request);
        else
            mySwiMgr.dtmfKillJob(request);
        sig = reinterpret_cast<SigRec*>(request);
        break;
    }
    case DtmfJobCompletedSig: forward(sig, dtmfJobCompletedOriginOffset, nullptr); break;
    case DtmfJobTmoSig:
        if (crswi__holds(sig, sizeof(SwitchDtmfTmoRec))) mySwiMgr.dtmfTmoExpired(reinterpret_cast<SwitchDtmfTmoRec*>(sig));
        break;
    default: reportUnknownSignalMinor(DtmfJobFamily, static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
    }
}

void CrSwiContC::handleDspEvent(SigRec*& sig)
{
    switch (sig->sigNo) {
    case DspToneDecodedSig:
        if (crswi__holds(sig, sizeof(DspToneDecodedRec)))
            mySwiMgr.treatDecodedDtmfSign(reinterpret_cast<DspToneDecodedRec*>(sig));
        break;
    case DspRFC4733EventSig:
        if (crswi__holds(sig, sizeof(DspRFC4733EventRec)))
            mySwiMgr.treatDetectedRFC4733Event(reinterpret_cast<DspRFC4733EventRec*>(sig));
        break;
    default:
        if (handleAnalogDspEvent(sig)) break;
        reportUnknownSignalMinor(DspFamily, static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
        break;
    }
}

void CrSwiContC::executeCallRecordingCommand(SigRec*& sig)
{
    const bool start = sig->sigNo == SwitchStartCallRecordingSig;
    CrConErrorC result;
    if (crswi__holds(sig, start ? unsigned(sizeof(SwitchCallRecordingRec)) : switchStopCallRecordingSize)) {
        auto const* request = reinterpret_cast<SwitchCallRecordingRec const*>(sig);
        if (start ? mySwiMgr.aceStartRecording(result, sig) : mySwiMgr.aceStopRecording(result, sig)) return;
        result.setPortRefChannel1(SmPortReferenceC(request->portRef), request->channel);
    }
    answerCommandFailure(sig, result, CrConErrorC::CallRecorder, true);
}
