// Reports that reach the switch container from the DSP side, the IP side,
// the switch monitor and the wave player: T.38 forced disconnects, IP
// telephone events, a changed receiving slot, call-recording notifications.

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "SwitchRecords.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "DspIpMediaEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchDtmfRecords.h"
#include "SwitchServiceRecords.h"

void CrSwiContC::handleT38ForcedDisconnect(SigRec*& sig)
{
    if (!crswi__holds(sig, sizeof(SwitchT38ForcedDisconnetS))) return;
    auto* request = reinterpret_cast<SwitchT38ForcedDisconnetS*>(sig);
    const std::uint32_t id = mySwiMgr.handleT38ForcedDisconnect(request);
    sig = reinterpret_cast<SigRec*>(request);
    if (!myIsSatellite && id != 0) sendT38ForcedDisconnectToObservers(id);
}

void CrSwiContC::sendT38ForcedDisconnectToObservers(std::uint32_t connectionId)
{
    CrConErrorC result;
    result.setConnId(connectionId);
    for (unsigned observer : myT38Observers) {
        auto* note = static_cast<SwitchErrorRec*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchErrorRec), SwitchT38ForcedDisconnectNotifSig));
        if (note == nullptr) return;
        CrConErrorC::setConErrorReply(note->result, result);
        OsLibDeviceSynchFacadeC::send(&note, observer);
    }
}

void CrSwiContC::handleYagTelephoneEvent(SigRec*& sig)
{
    if (crswi__holds(sig, sizeof(SwitchYagRFC4733DetectionRec)))
        mySwiMgr.treatYagDetectedRFC4733Event(reinterpret_cast<SwitchYagRFC4733DetectionRec const*>(sig));
}

void CrSwiContC::changeReceivingTS(SigRec*& sig)
{
    CrConErrorC result;
    if (crswi__holds(sig, sizeof(SwitchMonChangeReceiveTsRec))) {
        auto const* request = reinterpret_cast<SwitchMonChangeReceiveTsRec const*>(sig);
        if (mySwiMgr.changeReceivingTS(result, request)) return;
        result.setPortRefChannel1(SmPortReferenceC(request->portRef), request->channel);
    }
    answerCommandFailure(sig, result, CrConErrorC::ChangeReceiveTs, true);
}

void CrSwiContC::handleCallRecordingStateNotification(unsigned state, SmPortReferenceC const& portRef,
                                                      unsigned short channel, ArNodeIdC const& node,
                                                      unsigned short fileIndex, unsigned origin,
                                                      char const* fileName)
{
    CrConErrorC result;
    if (mySwiMgr.handleAceCallRecordingStateNotification(result, state, portRef, channel, node, fileIndex, origin,
                                                         fileName))
        return;
    crswi__traceError("Could not handle call recording state notification for pRef: %03u,",
                      unsigned(static_cast<unsigned short>(portRef)));
    reportNotificationFailure(result);
}

void CrSwiContC::handleCallRecordingErrorNotification(unsigned error, SmPortReferenceC const& portRef,
                                                      unsigned short channel, unsigned origin)
{
    CrConErrorC result;
    if (mySwiMgr.handleAceCallRecordingErrorNotification(result, error, portRef, channel, origin)) return;
    crswi__traceError("Could not handle call recording error notification for pRef: %03u,",
                      unsigned(static_cast<unsigned short>(portRef)));
    reportNotificationFailure(result);
}

void CrSwiContC::reportNotificationFailure(CrConErrorC& result) const
{
    if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
    if (CrSwiMgrC::tracingEnabled()) reportError(result);
}
