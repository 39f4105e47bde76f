// IP details of switch objects: configure IP (0x6C05) and the peer's
// details (0x6C2A). Both carry texts at fixed places, so a request is
// taken only when it holds its whole layout.

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "SwitchObjectRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchServiceRecords.h"

void CrSwiContC::switchObjectConfigureIP(SigRec*& sig)
{
    CrConErrorC result;
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) < sizeof(SwitchObjectIPRec)) {
        result.setError(CrConErrorC::InternalError);
    } else {
        auto* request = reinterpret_cast<SwitchObjectIPRec*>(sig);
        const SmPortReferenceC portRef(request->portRef);
        const unsigned channel = request->channel;
        if (!mySwiMgr.configureIP(result, request)) {
            result.setPortRefChannel1(portRef, channel);
            if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
        }
    }
    if (result.getError() != CrConErrorC::NoError) {
        result.setRequest(CrConErrorC::ObjectConfigureIP);
        if (CrSwiMgrC::tracingEnabled()) reportError(result);
    }
    answerFailure(sig, result, true);
}

void CrSwiContC::handleUpdatePeerIPDetailsNotif(SigRec*& sig)
{
    if (crswi__holds(sig, sizeof(UpdatePeerIPDetailsNotifRec)))
        mySwiMgr.updatePeerIPDetails(reinterpret_cast<UpdatePeerIPDetailsNotifRec*>(sig));
}
