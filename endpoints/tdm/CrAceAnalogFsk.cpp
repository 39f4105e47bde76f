// The FSK modulator toward the line and the dual-tone alert signal, each
// confirmed to the process that asked for it (0x6C31, 0x6C34).

#include "CrAceAnalogC.h"

#include "CrAceAnalogHooks.h"
#include "SwitchAnalogRecords.h"
#include "SwitchServiceRecords.h"

#include "OsLibDeviceSynchFacadeC.h"

namespace {

const long alertOnHookMs = 100;
const long alertOffHookMs = 80;

}  // namespace

bool CrAceAnalogC::allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request)
{
    const bool confirmedByDsp = request->container;
    if (!request->allocate && confirmedByDsp) {
        if (stopFskModulator(result)) return true;
        aceError("Failed to deallocate FSK modulator for analog");
        return false;
    }
    if (!confirmedByDsp) {
        myFskRequestId = request->origin;
        myFskRequester = OsLibDeviceSynchFacadeC::sender(&request);
    }
    if (startFskModulatorRx(result, request)) return true;
    aceError("Failed to connect FSK modulator for analog");
    if (crace__analogHooks().localNodeIsSatellite() && !confirmedByDsp && myFskRequester != 0)
        sendCompletion(SwitchCompletedFskModulatorSig, myFskRequester, myFskRequestId, false);
    return false;
}

bool CrAceAnalogC::treatFskMsgSent(CrConErrorC& result, bool sent)
{
    if (myPacket) {
        terminalFskPacketFskMsgSent();
        return true;
    }
    bool ok = true;
    if (!stopFskModulator(result)) {
        aceError("Failed to deallocate FSK modulator for UTI feature");
        ok = false;
    }
    if (myFskRequester == 0) return false;
    sendCompletion(SwitchCompletedFskModulatorSig, myFskRequester, myFskRequestId, sent);
    return ok;
}

bool CrAceAnalogC::dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec* request)
{
    myAlertRequestId = request->origin;
    myAlertRequester = OsLibDeviceSynchFacadeC::sender(&request);
    if (startDualToneAlertSigGen(result)) {
        const bool onHook = unsigned(CrDspFskHookStateEnum(request->hookState)) != 0;
        armJobTimer(SwitchDualToneAlertSigTmoSig, onHook ? alertOnHookMs : alertOffHookMs);
        return true;
    }
    aceError("Failed to connect dualtone alert sig gen for analog");
    if (crace__analogHooks().localNodeIsSatellite() && myAlertRequester != 0)
        sendCompletion(SwitchCompletedDualToneAlertSig, myAlertRequester, myAlertRequestId, false);
    return false;
}

void CrAceAnalogC::dualToneAlertSigTmoExpired(SwitchDualToneAlertSigTmoRec*)
{
    CrConErrorC scratch;
    if (!stopDualToneAlertSigGen(scratch)) aceError("Failed to deallocate dualtone alert sig gen for analog");
    myJobTimer = OseTmoCancelInfo{0, 0};
    if (myAlertRequester != 0) sendCompletion(SwitchCompletedDualToneAlertSig, myAlertRequester, myAlertRequestId, true);
}

void CrAceAnalogC::sendCompletion(unsigned sigNo, unsigned requester, unsigned reference, bool ok) const
{
    auto* done = static_cast<SwitchCompletedRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchCompletedRec), sigNo));
    if (done == nullptr) return;
    done->portRef = static_cast<unsigned short>(myPortRef);
    done->channel = myBChannel;
    done->reference = reference;
    done->result = ok;
    OsLibDeviceSynchFacadeC::send(&done, requester);
    if (done != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&done);
}

void CrAceAnalogC::armJobTimer(unsigned sigNo, long ms)
{
    cancelTimer(myJobTimer);
    auto* timer = static_cast<SwitchPortTmoRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchPortTmoRec), sigNo));
    if (timer == nullptr) return;
    timer->portRef = static_cast<unsigned short>(myPortRef);
    timer->channel = myBChannel;
    void* sig = timer;
    OsLibDeviceSynchFacadeC::setTimeout(static_cast<unsigned>(ms), &sig, &myJobTimer);
}
