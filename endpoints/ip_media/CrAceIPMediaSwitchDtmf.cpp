// The IP media-switch endpoint's DTMF: signs the DSP puts into the RTP
// stream or towards the switching side, and the receiver on what the IP
// party sends, on the write slot or on an H8M slot of its own.

#include "CrAceIPMediaSwitchC.h"

#include "CrAceOwnSlots.h"
#include "CrDspInterfaceC.h"
#include "CrDspRtpDtmfDirEnum.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const crDspToneEnum stopSign = crDspToneEnum(62);
const unsigned noDtmfReceiverChannel = 0xFFFF;

}  // namespace

bool CrAceIPMediaSwitchC::dtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone, bool toNetwork,
                                   bool start)
{
    outcome = CrConDtmfEnum(0);
    if (!crdsp__interface().rtpUpdate(myRtpResourceId, echoWord(), tone, toNetwork ? CrDspRtpDtmfToNetwork : CrDspRtpDtmfToTdm)) {
        outcome = CrConDtmfEnum(1);
        aceError(start ? "Could not start DTMF sign, couldn't connect DSP tone" : "Could not stop DTMF tone");
        result.setError(CrConErrorC::NoIpMediaResource);
        result.setConnId(ownerConnId());
        result.setRollback(false);
        return false;
    }
    (toNetwork ? myDtmfToReceiveActive : myDtmfToTransmitActive) = start;
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceIPMediaSwitchC::startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign)
{
    aceRecord(44, sign);
    return dtmfSign(result, outcome, sign, true, true);
}

bool CrAceIPMediaSwitchC::stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    aceRecord(41);
    return dtmfSign(result, outcome, stopSign, true, false);
}

bool CrAceIPMediaSwitchC::startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign)
{
    aceRecord(40, sign);
    return dtmfSign(result, outcome, sign, false, true);
}

bool CrAceIPMediaSwitchC::stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    aceRecord(41);
    return dtmfSign(result, outcome, stopSign, false, false);
}

bool CrAceIPMediaSwitchC::connectTxTimeslot(CrConErrorC& result, CrConTimeSlotC const& slot)
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(68), id(), slot, CrConTimeSlotC());
    IPMediaStateEnu state = IPMediaConTxOnly;
    if (myState == IPMediaConTxOnly || myState == IPMediaConTwoWay)
        state = myState;
    else if (myState == IPMediaConRxOnly)
        state = IPMediaConTwoWay;
    return connectIpMediaTx(result, state, slot);
}

// The RTP resource back on its own slots, then the own slot given back.
void CrAceIPMediaSwitchC::releaseOwnDtmfSlot()
{
    CrConTimeSlotC& own = myResourcesP->myOwnWriteTs;
    if (!own.isDefined()) return;
    CrConErrorC scratch;
    if (myState == IPMediaConTxOnly)
        disconnectIpMedia();
    else
        connectIpMedia(scratch, IPMediaConRxOnly);
    crace__returnOwnSlot(own);
}

bool CrAceIPMediaSwitchC::startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                                            ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                                            unsigned replyChannel, bool robust, bool detectionFlag,
                                            bool useOwnWriteSlot)
{
    aceRecord(52);
    takeDtmfReceiverRequest(replyProcess, replyPort, replyChannel, robust, detectionFlag);
    MyAceResourcesC& res = *myResourcesP;
    CrConTimeSlotC listen = res.myWriteTs;
    if (!listen.isDefined() || useOwnWriteSlot) {
        if (!res.myOwnWriteTs.isDefined() && !crace__takeOwnSlot(result, res.myOwnWriteTs)) {
            aceError("Failed to start Dtmf Receive, Could not allocate timeslot");
            resetDtmfReceiverRequest(noDtmfReceiverChannel);
            return false;
        }
        if (!connectTxTimeslot(result, res.myOwnWriteTs)) {
            aceError("Failed to start Dtmf Receive, Could not connect switching device");
            resetDtmfReceiverRequest(noDtmfReceiverChannel);
            crace__returnOwnSlot(res.myOwnWriteTs);
            return false;
        }
        listen = res.myOwnWriteTs;
    }
    if (res.connectDtmfReceiver(listen, robust, detectionFlag, port, channel)) return true;
    aceError("Failed to start Dtmf Receive, Could not connect DSP resource");
    releaseOwnDtmfSlot();
    resetDtmfReceiverRequest(noDtmfReceiverChannel);
    res.deallocateDtmfReceiver();
    return false;
}

bool CrAceIPMediaSwitchC::stopDtmfReceiver(CrConErrorC&)
{
    aceRecord(53);
    MyAceResourcesC& res = *myResourcesP;
    if (res.dtmfReceiverConnected()) res.disconnectDtmfReceiver();
    releaseOwnDtmfSlot();
    res.deallocateDtmfReceiver();
    resetDtmfReceiverRequest(noDtmfReceiverChannel);
    return true;
}
