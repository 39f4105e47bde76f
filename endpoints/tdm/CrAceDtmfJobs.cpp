// The endpoint's DTMF digit job: started, stepped by its timeout and
// killed by the switch manager. A running DTMF receiver pauses while the
// job sends, so that it does not hear the endpoint's own digits.

#include "CrAceC.h"

#include "CrAceDtmfJobC.h"
#include "MyAceResourcesC.h"

namespace {

// The job may send: a write path, or an IP phone that sends by itself.
bool canSend(CrAceC const& ace, MyAceResourcesC const* resources)
{
    return (resources != nullptr && resources->myWritePath != nullptr) || ace.getAcsType() == CrAcsTypeIpPhone;
}

}  // namespace

void CrAceC::dtmfStartJob(SwitchDtmfRec* request)
{
    if (myPartnerType == CrAcsTypeIntrusion || !canSend(*this, myResourcesP)) return;
    if (myDtmfJobP == nullptr) myDtmfJobP = new CrAceDtmfJobC(this);
    if (myResourcesP->dtmfReceiverConnected()) pauseDtmfReceiver();
    const int result = myDtmfJobP->startJob(request);
    if (result == CrConDtmfDone) {
        aceNote(" DTMF Job started");
    } else if (result == CrAceDtmfJobC::Appended) {
        // The receiver stays paused until the job it was paused for ends.
        aceNote(" Appended DTMF sign to existing DTMF job");
    } else {
        resumeDtmfReceiver();
        aceNote(" Failed to start DTMF Job");
    }
}

void CrAceC::dtmfTmoExpired(SwitchDtmfTmoRec*)
{
    if (canSend(*this, myResourcesP)) {
        if (myDtmfJobP == nullptr || myDtmfJobP->tmoExpired() != CrAceDtmfJobC::Done) return;
    }
    delete myDtmfJobP;
    myDtmfJobP = nullptr;
    resumeDtmfReceiver();
}

void CrAceC::dtmfKillJob()
{
    if (myDtmfJobP != nullptr) {
        myDtmfJobP->killJob();
        delete myDtmfJobP;
        myDtmfJobP = nullptr;
        aceNote(" DTMF Job killed");
    }
    resumeDtmfReceiver();
}

void CrAceC::pauseDtmfReceiver()
{
    // The stop forgets where digits go; the restart needs it again.
    const DtmfReceiverRequestRec kept = myDtmfReceiverRequest;
    CrConErrorC scratch;
    stopDtmfReceiver(scratch);
    takeDtmfReceiverRequest(kept.replyProcess, kept.replyPortRef, kept.replyChannel, kept.robust, kept.detectionFlag);
    myDtmfReceiverPaused = true;
}

void CrAceC::resumeDtmfReceiver()
{
    if (!myDtmfReceiverPaused) return;
    restartDtmfReceiver();
    myDtmfReceiverPaused = false;
}
