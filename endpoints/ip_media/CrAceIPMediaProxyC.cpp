#include "CrAceIPMediaProxyC.h"

#include "CrAcsTrace.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"
#include "RaloAsynchFacadeC.h"

namespace {

const unsigned recordToneConnect = 34;
const unsigned recordToneDisconnect = 36;
const unsigned recordDtmfSignStop = 41;
const unsigned recordDtmfSignStart = 44;
const unsigned recordSetBChannel = 48;
const unsigned recordReleaseBChannel = 50;
const unsigned recordDtmfReceiverStart = 52;
const unsigned recordDtmfReceiverStop = 53;
const unsigned recordTxDisconnect = 74;
const unsigned recordRxDisconnect = 75;

const unsigned noReceiverChannel = 0xFFFF;

}  // namespace

// The proxy's results are only traced: the endpoint lives on as if the
// allocation had succeeded.
CrAceIPMediaProxyC::CrAceIPMediaProxyC(SmPortReferenceC const& port, unsigned channel)
    : CrAceC(CrAceIpMediaProxy, port, channel, false, false)
{
    myAcsType = CrAcsTypeIPMediaProxy;
    aceNote(" send allocate IP endpoint to ralo");
    const bool sent = RaloAsynchFacadeC::sendAllocateEndPoint(static_cast<unsigned short>(myPortRef), myBChannel);
    aceNote(sent ? " send allocate IP endpoint to ralo succeed" : " send allocate IP endpoint to ralo failed");
}

CrAceIPMediaProxyC::~CrAceIPMediaProxyC()
{
    CrConErrorC scratch;
    if (toneActive()) stopTone(scratch);
    disconnectIpMedia();
    if (myPeerAceP != nullptr) myPeerAceP->resetPeerAceP();
    aceNote(" send free IP endpoint to ralo");
    const bool sent = RaloAsynchFacadeC::sendFreeEndPoint(static_cast<unsigned short>(myPortRef), myBChannel);
    aceNote(sent ? " send free IP endpoint to ralo succeed" : " send free IP endpoint to ralo failed");
}

void CrAceIPMediaProxyC::tsRecord(unsigned record, CrConTimeSlotC const& slot) const
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(record), id(), slot, CrConTimeSlotC());
}

int CrAceIPMediaProxyC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    return 0;
}

// A refused access stays refused: the base's answer is passed on.
bool CrAceIPMediaProxyC::setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    if (!CrAceC::setReadAccess(result, connId, path, toConnect)) return false;
    myRxAccess = toConnect;
    return true;
}

bool CrAceIPMediaProxyC::setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    return CrAceC::setWriteAccess(result, connId, path, toConnect);
}

void CrAceIPMediaProxyC::resetReadAccess(CrConErrorC& result, unsigned connId)
{
    CrAceC::resetReadAccess(result, connId);
    myRxAccess = false;
}

void CrAceIPMediaProxyC::resetWriteAccess(CrConErrorC& result, unsigned connId)
{
    CrAceC::resetWriteAccess(result, connId);
}

bool CrAceIPMediaProxyC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    if (!CrAceC::connectTxTs(result, end)) {
        aceError(" could not connect tx, connectTxTs returned an error");
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    const RaloStateEnu state = myState == TxOnly || myState == TwoWay ? myState : myState == RxOnly ? TwoWay : TxOnly;
    return connectIpMedia(result, state);
}

bool CrAceIPMediaProxyC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    if (!myRxAccess) {
        aceError(" Switch object has not allowed rx access");
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    if (!CrAceC::connectRxTs(result, end)) {
        aceError(" could not connect rx, connectRxTs returned an error");
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    const RaloStateEnu state = myState == TxOnly ? TwoWay : myState == RxOnly || myState == TwoWay ? myState : RxOnly;
    return connectIpMedia(result, state);
}

// The proxy's directions stay open: only the slot is given up.
bool CrAceIPMediaProxyC::disconnectTxTs(CrConErrorC& result)
{
    tsRecord(recordTxDisconnect, CrConTimeSlotC());
    CrAceC::disconnectTxTs(result);
    myResourcesP->myWriteTs.setUndefined();
    return true;
}

bool CrAceIPMediaProxyC::disconnectRxTs(CrConErrorC& result)
{
    tsRecord(recordRxDisconnect, CrConTimeSlotC());
    CrAceC::disconnectRxTs(result);
    myResourcesP->myReadTs.setUndefined();
    return true;
}

void CrAceIPMediaProxyC::refuseBChannel(unsigned record, char const* text) const
{
    aceRecord(record);
    cracs__report('E', 20222, static_cast<unsigned short>(myPortRef), myBChannel, id());
    aceError(text);
}

void CrAceIPMediaProxyC::releaseBChannel()
{
    refuseBChannel(recordReleaseBChannel, " Cannot release B channel on the Media Proxy");
}

void CrAceIPMediaProxyC::setBChannel(unsigned)
{
    refuseBChannel(recordSetBChannel, " Cannot set B channel on the Media Proxy");
}

bool CrAceIPMediaProxyC::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    tsRecord(recordToneConnect, slot);
    return connectIpMedia(result, TwoWay);
}

bool CrAceIPMediaProxyC::disconnectTone(CrConErrorC&)
{
    aceRecord(recordToneDisconnect);
    return true;
}

// The proxy generates no DTMF: a sign is done without a digit sent.
bool CrAceIPMediaProxyC::startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    aceRecord(recordDtmfSignStart, tone);
    result = CrConErrorC();
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceIPMediaProxyC::stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    aceRecord(recordDtmfSignStop);
    result = CrConErrorC();
    outcome = CrConDtmfDone;
    return true;
}

// No DSP receiver: the registration only says where digits would go.
bool CrAceIPMediaProxyC::startDtmfReceiver(CrConErrorC&, SmPortReferenceC const&, unsigned,
                                           ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                                           unsigned replyChannel, bool robust, bool detectionFlag, bool)
{
    aceRecord(recordDtmfReceiverStart);
    takeDtmfReceiverRequest(replyProcess, replyPort, replyChannel, robust, detectionFlag);
    myResourcesP->markDtmfReceiver(true);
    return true;
}

bool CrAceIPMediaProxyC::stopDtmfReceiver(CrConErrorC&)
{
    aceRecord(recordDtmfReceiverStop);
    resetDtmfReceiverRequest(noReceiverChannel);
    myResourcesP->markDtmfReceiver(false);
    return true;
}
