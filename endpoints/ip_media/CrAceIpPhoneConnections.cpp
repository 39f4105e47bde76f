// The IP phone endpoint's connection state: each side passed on to the
// attached RTP endpoint, and the phone told the new direction.

#include "CrAceIpPhoneC.h"

#include "CrAceHooks.h"
#include "CrAcsTrace.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned PhoneStateNone = 0;
const unsigned PhoneStateTwoWay = 1;
const unsigned PhoneStateReceive = 2;
const unsigned PhoneStateSend = 3;

const unsigned short phoneBadStateReport = 20329;

enum PhoneOperationEnu : unsigned {
    PhoneConnectSend = 0,
    PhoneConnectReceive = 1,
    PhoneConnectTwoWaySend = 2,
    PhoneConnectTwoWayReceive = 3,
    PhoneDisconnectSend = 4,
    PhoneDisconnectReceive = 5,
};

}  // namespace

bool CrAceIpPhoneC::failState(unsigned operation) const
{
    cracs__report('E', phoneBadStateReport, connState(), id(), operation);
    return false;
}

void CrAceIpPhoneC::stopAnyTone()
{
    CrConErrorC scratch;
    if (myCurrentTone != 0) stopTone(scratch);
}

void CrAceIpPhoneC::stopActiveDtmf()
{
    CrConErrorC scratch;
    CrConDtmfEnum outcome{};
    if (myDtmfToReceiveActive) stopDtmfSignToRx(scratch, outcome);
    if (myDtmfToTransmitActive) stopDtmfSignToTx(scratch, outcome);
}

bool CrAceIpPhoneC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    const unsigned previous = connState();
    switch (previous) {
    case PhoneStateNone: setConnState(PhoneStateSend); break;
    case PhoneStateReceive: setConnState(PhoneStateTwoWay); break;
    case PhoneStateTwoWay:
    case PhoneStateSend: aceNote(" AceIpPhone TX already connected"); break;
    default: return failState(PhoneConnectSend);
    }
    stopAnyTone();
    if (myRtpAce != nullptr && !myRtpAce->connectTxTs(result, end)) {
        aceError("could not connect tx, WemAce returned an error");
        setConnState(previous);
        return false;
    }
    sendSwitchingCmd(connState() == PhoneStateTwoWay ? TwoWay : TxOnly);
    return true;
}

bool CrAceIpPhoneC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    const unsigned previous = connState();
    switch (previous) {
    case PhoneStateNone: setConnState(PhoneStateReceive); break;
    case PhoneStateSend: setConnState(PhoneStateTwoWay); break;
    case PhoneStateTwoWay:
    case PhoneStateReceive: aceNote(" AceIpPhone RX already connected"); return true;
    default: return failState(PhoneConnectReceive);
    }
    stopAnyTone();
    if (myRtpAce != nullptr && !myRtpAce->connectRxTs(result, end)) {
        aceError("could not connect rx, WemAce returned an error");
        setConnState(previous);
        return false;
    }
    sendSwitchingCmd(connState() == PhoneStateTwoWay ? TwoWay : RxOnly);
    return true;
}

bool CrAceIpPhoneC::connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end)
{
    stopAnyTone();
    const unsigned previous = connState();
    switch (previous) {
    case PhoneStateNone: setConnState(PhoneStateSend); break;
    case PhoneStateReceive: setConnState(PhoneStateTwoWay); break;
    case PhoneStateTwoWay: aceNote(" AceIpPhone TX and RX already connected"); return true;
    case PhoneStateSend: aceNote(" AceIpPhone TX- already connected"); break;
    default: return failState(PhoneConnectTwoWaySend);
    }
    if (connState() != previous && myRtpAce != nullptr && !myRtpAce->connectTxTs(result, end)) {
        setConnState(previous);
        return false;
    }
    switch (connState()) {
    case PhoneStateSend: setConnState(PhoneStateTwoWay); break;
    case PhoneStateNone: setConnState(PhoneStateReceive); break;
    case PhoneStateTwoWay:
    case PhoneStateReceive: aceNote(" AceIpPhone RX- already connected"); return true;
    default: return failState(PhoneConnectTwoWayReceive);
    }
    if (myRtpAce != nullptr && !myRtpAce->connectRxTs(result, end)) {
        CrConErrorC scratch;
        myRtpAce->disconnectTxTs(scratch);
        setConnState(PhoneStateNone);
        return false;
    }
    sendSwitchingCmd(TwoWay);
    return true;
}

bool CrAceIpPhoneC::disconnectTxTs(CrConErrorC& result)
{
    switch (connState()) {
    case PhoneStateNone:
    case PhoneStateReceive: aceNote(" AceIpPhone TX already disconnected"); return true;
    case PhoneStateTwoWay: setConnState(PhoneStateReceive); break;
    case PhoneStateSend: setConnState(PhoneStateNone); break;
    default: return failState(PhoneDisconnectSend);
    }
    stopActiveDtmf();
    const bool done = myRtpAce == nullptr || myRtpAce->disconnectTxTs(result);
    sendSwitchingCmd(connState() == PhoneStateReceive ? RxOnly : NoWay);
    return done;
}

bool CrAceIpPhoneC::disconnectRxTs(CrConErrorC& result)
{
    switch (connState()) {
    case PhoneStateNone:
    case PhoneStateSend: aceNote(" AceIpPhone RX already disconnected"); return true;
    case PhoneStateTwoWay: setConnState(PhoneStateSend); break;
    case PhoneStateReceive: setConnState(PhoneStateNone); break;
    default: return failState(PhoneDisconnectReceive);
    }
    const bool done = myRtpAce == nullptr || myRtpAce->disconnectRxTs(result);
    sendSwitchingCmd(connState() == PhoneStateSend ? TxOnly : NoWay);
    return done;
}

bool CrAceIpPhoneC::disconnectTwoWay(CrConErrorC& result)
{
    setConnState(PhoneStateNone);
    dtmfKillJob();
    stopActiveDtmf();
    bool done = true;
    if (myRtpAce != nullptr) {
        const bool rx = myRtpAce->disconnectRxTs(result);
        const bool tx = myRtpAce->disconnectTxTs(result);
        done = rx && tx;
    }
    sendSwitchingCmd(NoWay);
    return done;
}

bool CrAceIpPhoneC::setRxTs(CrConTimeSlotC& slot)
{
    switch (connState()) {
    case PhoneStateNone:
    case PhoneStateReceive: setConnState(PhoneStateReceive); break;
    case PhoneStateTwoWay:
    case PhoneStateSend: setConnState(PhoneStateTwoWay); break;
    default: failState(PhoneConnectReceive); break;
    }
    if (myRtpAce != nullptr) myRtpAce->setRxTs(slot);
    sendSwitchingCmd(connState() == PhoneStateTwoWay ? TwoWay : RxOnly);
    return true;
}

int CrAceIpPhoneC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    if (myRtpAce != nullptr) return myRtpAce->getH2MHighwayTimeslot(highway, slot);
    highway = Undefined;
    slot = Undefined;
    return 6;
}

bool CrAceIpPhoneC::handOverOwnWriteTimeslot(CrConTimeSlotC& slot)
{
    return myRtpAce != nullptr && myRtpAce->handOverOwnWriteTimeslot(slot);
}

bool CrAceIpPhoneC::setOwnWriteTimeslot(CrConTimeSlotC const& slot)
{
    return myRtpAce != nullptr && myRtpAce->setOwnWriteTimeslot(slot);
}

bool CrAceIpPhoneC::isTxDirectionInUse() const { return myRtpAce != nullptr && myRtpAce->isTxDirectionInUse(); }

bool CrAceIpPhoneC::setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    myResourcesP->myReadPath = path;
    if (myRtpAce != nullptr) return myRtpAce->setReadAccess(result, connId, path, toConnect);
    stopAnyTone();
    toConnect = true;
    return true;
}

bool CrAceIpPhoneC::setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    myResourcesP->myWritePath = path;
    if (myRtpAce != nullptr) return myRtpAce->setWriteAccess(result, connId, path, toConnect);
    stopAnyTone();
    toConnect = true;
    return true;
}

void CrAceIpPhoneC::resetReadAccess(CrConErrorC& result, unsigned connId)
{
    myResourcesP->myReadPath = nullptr;
    if (myRtpAce != nullptr) myRtpAce->resetReadAccess(result, connId);
}

void CrAceIpPhoneC::resetWriteAccess(CrConErrorC& result, unsigned connId)
{
    myResourcesP->myWritePath = nullptr;
    if (myRtpAce != nullptr) myRtpAce->resetWriteAccess(result, connId);
}

bool CrAceIpPhoneC::startMute(CrConErrorC&)
{
    stopAnyTone();
    if (myResourcesP->myWritePath != nullptr) crace__hooks().removeAceWriteAccess(myResourcesP->myWritePath, this);
    return true;
}

bool CrAceIpPhoneC::stopMute(CrConErrorC&)
{
    stopAnyTone();
    if (myResourcesP->myWritePath != nullptr) crace__hooks().restoreAceWriteAccess(myResourcesP->myWritePath, this);
    return true;
}

void CrAceIpPhoneC::setPartnerType(CrAcsTypeEnum type)
{
    CrAceC::setPartnerType(type);
    if (myRtpAce != nullptr) myRtpAce->setPartnerType(type);
}

bool CrAceIpPhoneC::t38FaxToneDetConnected() const
{
    return myRtpAce != nullptr && myRtpAce->t38FaxToneDetConnected();
}

bool CrAceIpPhoneC::getRecordingTimeslots(CrConTimeSlotC& rx, CrConTimeSlotC& tx)
{
    MyAceResourcesC const* res = myRtpAce != nullptr ? myRtpAce->getResourceP() : nullptr;
    if (res == nullptr || !res->myReadTs.isDefined() || !res->myWriteTs.isDefined()) return false;
    rx = res->myReadTs;
    tx = res->myWriteTs;
    return true;
}

bool CrAceIpPhoneC::getToneConnected()
{
    MyAceResourcesC const* res = myRtpAce != nullptr ? myRtpAce->getResourceP() : nullptr;
    return res != nullptr && res->myToneConnected;
}
