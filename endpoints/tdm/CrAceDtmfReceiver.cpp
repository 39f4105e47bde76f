// The DTMF receiver: a DSP tone detector on the port's voice, on a
// switching device through the write slot or the own write slot, else on
// the endpoint's H2M slot. It reports to the switching process, which hands
// the digits back to this endpoint.

#include "CrAceC.h"

#include "CrAceOwnSlots.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned noReceiverProcess = 2;

}  // namespace

bool CrAceC::startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const&, unsigned,
                               ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                               unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot)
{
    aceRecord(52);
    takeDtmfReceiverRequest(replyProcess, replyPort, replyChannel, robust, detectionFlag);
    MyAceResourcesC& resources = *myResourcesP;
    const bool onDevice = resources.mySwitchingDevice != 0;
    bool allocatedHere = false;
    CrConTimeSlotC listen(myH2MHw, myH2MTs);
    if (onDevice) {
        if (resources.myWriteTs.isDefined() && !useOwnWriteSlot) {
            listen = resources.myWriteTs;
        } else {
            if (!resources.myOwnWriteTs.isDefined()) {
                if (!crace__takeOwnSlot(result, resources.myOwnWriteTs)) {
                    aceError("Failed to start Dtmf Receive, Could not allocate timeslot");
                    resetDtmfReceiverRequest();
                    return false;
                }
                allocatedHere = true;
            }
            listen = resources.myOwnWriteTs;
        }
        if (!switchOneWay(listen, true)) {
            aceError("Failed to start Dtmf Receive, Could not connect switching device");
            resetDtmfReceiverRequest();
            if (allocatedHere) crace__returnOwnSlot(resources.myOwnWriteTs);
            return false;
        }
    }
    if (resources.connectDtmfReceiver(listen, robust, detectionFlag, SmPortReferenceC(0), 0xFFFE)) return true;
    aceError("Failed to start Dtmf Receive, Could not connect DSP resource");
    if (onDevice && allocatedHere) {
        if (!unswitchOneWay(true)) aceError("Failed to disconnect switching device");
        crace__returnOwnSlot(resources.myOwnWriteTs);
    }
    resetDtmfReceiverRequest();
    resources.deallocateDtmfReceiver();
    return false;
}

bool CrAceC::restartDtmfReceiver()
{
    CrConErrorC scratch;
    const DtmfReceiverRequestRec request = myDtmfReceiverRequest;
    return CrAceC::startDtmfReceiver(scratch, SmPortReferenceC(0), 0, request.replyProcess, request.replyPortRef,
                                     request.replyChannel, request.robust, request.detectionFlag, false);
}

bool CrAceC::stopDtmfReceiver(CrConErrorC&)
{
    aceRecord(53);
    MyAceResourcesC& resources = *myResourcesP;
    if (resources.dtmfReceiverConnected()) resources.disconnectDtmfReceiver();
    releaseListenSlot("Failed to disconnect switching device");
    resources.deallocateDtmfReceiver();
    resetDtmfReceiverRequest();
    myDtmfReceiverPaused = false;
    return true;
}

void CrAceC::takeDtmfReceiverRequest(ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                                     unsigned replyChannel, bool robust, bool detectionFlag)
{
    myDtmfReceiverRequest.replyProcess = replyProcess;
    myDtmfReceiverRequest.replyPortRef = replyPort;
    myDtmfReceiverRequest.replyChannel = replyChannel;
    myDtmfReceiverRequest.robust = robust;
    myDtmfReceiverRequest.detectionFlag = detectionFlag;
}

void CrAceC::resetDtmfReceiverRequest(unsigned noChannel)
{
    myDtmfReceiverRequest.replyProcess = static_cast<ArSigSwitchProcessIdEnu>(noReceiverProcess);
    myDtmfReceiverRequest.replyPortRef = SmPortReferenceC(0);
    myDtmfReceiverRequest.replyChannel = noChannel;
}
