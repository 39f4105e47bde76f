// The IP media-switch endpoint's time slots and tones: every change of a
// side reconnects the DSP's RTP resource between the endpoint's two slots.

#include "CrAceIPMediaSwitchC.h"

#include "CrAcsTrace.h"
#include "CrConChannelEndC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned StateNone = 0;
const unsigned StateTwoWay = 1;
const unsigned StateReceive = 2;
const unsigned StateSend = 3;

enum OperationEnu : unsigned { ConnectSend = 0, ConnectReceive = 1, DisconnectSend = 2, DisconnectReceive = 3 };

const unsigned short badStateReport = 20330;
const unsigned short bChannelReport = 20222;

void slotRecord(unsigned record, unsigned short id, CrConTimeSlotC const& slot)
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(record), id, slot, CrConTimeSlotC());
}

}  // namespace

int CrAceIPMediaSwitchC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    return 0;
}

bool CrAceIPMediaSwitchC::setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    if (!CrAceC::setReadAccess(result, connId, path, toConnect)) return false;
    myRxAccess = toConnect;
    return true;
}

bool CrAceIPMediaSwitchC::setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    if (!CrAceC::setWriteAccess(result, connId, path, toConnect)) return false;
    myTxAccess = toConnect;
    return true;
}

void CrAceIPMediaSwitchC::resetReadAccess(CrConErrorC& result, unsigned connId)
{
    CrAceC::resetReadAccess(result, connId);
    myRxAccess = false;
}

void CrAceIPMediaSwitchC::resetWriteAccess(CrConErrorC& result, unsigned connId)
{
    CrAceC::resetWriteAccess(result, connId);
    myTxAccess = false;
}

bool CrAceIPMediaSwitchC::failTimeslotState(unsigned operation) const
{
    cracs__report('E', badStateReport, connState(), id(), operation);
    return false;
}

bool CrAceIPMediaSwitchC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    slotRecord(68, id(), end.writeTimeSlot());
    MyAceResourcesC& res = *myResourcesP;
    const unsigned previous = connState();
    const bool sameSlot = res.myWriteTs == end.writeTimeSlot();
    switch (previous) {
    case StateNone: setConnState(StateSend); break;
    case StateReceive: setConnState(StateTwoWay); break;
    case StateTwoWay:
    case StateSend:
        aceNote(" AceIpMedia TX already connected");
        if (sameSlot) return true;
        break;
    default: return failTimeslotState(ConnectSend);
    }
    if (!myTxAccess) {
        aceError("Switch object has not allowed tx access");
        result.setError(CrConErrorC::InternalError);
        setConnState(previous);
        return false;
    }
    IPMediaStateEnu state = IPMediaConTxOnly;
    if (myState == IPMediaConTxOnly || myState == IPMediaConTwoWay) {
        if (sameSlot) return true;
        state = myState;
    } else if (myState == IPMediaConRxOnly) {
        state = IPMediaConTwoWay;
    }
    res.myWriteTs = end.writeTimeSlot();
    if (connectIpMedia(result, state)) return true;
    setConnState(previous);
    return false;
}

bool CrAceIPMediaSwitchC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    slotRecord(69, id(), end.readTimeSlot());
    MyAceResourcesC& res = *myResourcesP;
    const unsigned previous = connState();
    switch (previous) {
    case StateSend: setConnState(StateTwoWay); break;
    case StateNone: setConnState(StateReceive); break;
    case StateTwoWay:
    case StateReceive: aceNote(" AceIpMedia RX already connected -> reconnect"); break;
    default: return failTimeslotState(ConnectReceive);
    }
    if (!myRxAccess) {
        aceError("Switch object has not allowed rx access");
        result.setError(CrConErrorC::InternalError);
        setConnState(previous);
        return false;
    }
    IPMediaStateEnu state = IPMediaConRxOnly;
    if (myState == IPMediaConTxOnly) {
        state = IPMediaConTwoWay;
    } else if (myState == IPMediaConRxOnly || myState == IPMediaConTwoWay) {
        if (res.myReadTs == end.readTimeSlot()) return true;
        state = myState;
    }
    res.myReadTs = end.readTimeSlot();
    if (connectIpMedia(result, state)) return true;
    setConnState(previous);
    return false;
}

bool CrAceIPMediaSwitchC::disconnectTxTs(CrConErrorC& result)
{
    slotRecord(74, id(), CrConTimeSlotC());
    switch (connState()) {
    case StateNone:
    case StateReceive: aceNote(" AceIpMedia TX already disconnected"); return true;
    case StateTwoWay: setConnState(StateReceive); break;
    case StateSend: setConnState(StateNone); break;
    default: return failTimeslotState(DisconnectSend);
    }
    CrConDtmfEnum outcome{};
    CrConErrorC scratch;
    if (myDtmfToReceiveActive) stopDtmfSignToRx(scratch, outcome);
    if (myDtmfToTransmitActive) stopDtmfSignToTx(scratch, outcome);
    myResourcesP->myWriteTs.setUndefined();
    if (myState == IPMediaConNoWay) return true;
    aceNote(" AceIpMedia IP side still connected, reconnect the ACE");
    return connectIpMedia(result, myState);
}

bool CrAceIPMediaSwitchC::disconnectRxTs(CrConErrorC& result)
{
    slotRecord(75, id(), CrConTimeSlotC());
    switch (connState()) {
    case StateNone:
    case StateSend: aceNote(" AceIpMedia RX already disconnected"); return true;
    case StateTwoWay: setConnState(StateSend); break;
    case StateReceive: setConnState(StateNone); break;
    default: return failTimeslotState(DisconnectReceive);
    }
    myResourcesP->myReadTs.setUndefined();
    if (myState == IPMediaConNoWay) return true;
    aceNote(" AceIpMedia IP side still connected, reconnect the ACE");
    return connectIpMedia(result, myState);
}

void CrAceIPMediaSwitchC::releaseBChannel()
{
    aceRecord(50);
    cracs__report('E', bChannelReport, static_cast<unsigned short>(myPortRef), myBChannel, id());
    aceError("Cannot release B channel on IP Media Ports");
}

void CrAceIPMediaSwitchC::setBChannel(unsigned)
{
    aceRecord(48);
    cracs__report('E', bChannelReport, static_cast<unsigned short>(myPortRef), myBChannel, id());
    aceError("Cannot set B channel on IP Media Ports");
}

bool CrAceIPMediaSwitchC::reconnectForTone(CrConTimeSlotC const& readSlot, bool& onWriteSlot)
{
    MyAceResourcesC& res = *myResourcesP;
    onWriteSlot = !(res.dtmfReceiverConnected() && res.myOwnWriteTs.isDefined());
    return dspConnect(readSlot, onWriteSlot ? writeSlotOrFallback() : res.myOwnWriteTs);
}

bool CrAceIPMediaSwitchC::toneFailed(CrConErrorC& result, char const* text) const
{
    aceError(text);
    result.setError(CrConErrorC::NoIpMediaResource);
    result.setConnId(ownerConnId());
    result.setTermType(CrConErrorC::TerminalIpMedia);
    return false;
}

bool CrAceIPMediaSwitchC::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    slotRecord(34, id(), slot);
    MyAceResourcesC& res = *myResourcesP;
    if (res.myReadAccessId != 0) {
        aceError("Failed to connect tone, rx is occupied by connection");
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
        return false;
    }
    res.myReadTs = slot;
    if (myState == IPMediaConNoWay) {
        if (!connectIpMedia(result, IPMediaConRxOnly)) return false;
    } else {
        bool onWriteSlot = true;
        if (!reconnectForTone(slot, onWriteSlot))
            return toneFailed(result, " Connect tone: unable to reconnect IP Media switch");
        // Only a new tone tells the IP side both ways run; a stop or change keeps its state.
        if (!onWriteSlot) sendIPMediaCtrlSwichingCommand(IPMediaConTwoWay);
    }
    res.myToneConnected = true;
    res.myRxSideTaken = true;
    return true;
}

bool CrAceIPMediaSwitchC::disconnectTone(CrConErrorC& result)
{
    MyAceResourcesC& res = *myResourcesP;
    if (!res.myRxSideTaken) return true;
    aceRecord(36);
    res.myReadTs = silence();
    if (myState != IPMediaConNoWay) {
        bool onWriteSlot = true;
        if (!reconnectForTone(silence(), onWriteSlot))
            return toneFailed(result, "Disconnect tone: unable to reconnect IP Media switch");
        if (onWriteSlot) setConnState(StateNone);
    } else {
        aceNote(" Disconnect tone failed: no active connection");
    }
    res.myToneConnected = false;
    res.myRxSideTaken = false;
    return true;
}

bool CrAceIPMediaSwitchC::changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    slotRecord(38, id(), slot);
    MyAceResourcesC& res = *myResourcesP;
    res.myReadTs = slot;
    if (myState == IPMediaConNoWay) {
        aceNote(" ChangeTone ignored. IP media is not connectetd");
        return true;
    }
    if (res.myReadAccessId != 0 || !res.myToneConnected) {
        aceError("Failed to change tone, rx is occupied by connection");
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
        return false;
    }
    if (!res.myReadTs.isDefined()) {
        aceError("Failed to change tone, tone ts not defined");
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    bool onWriteSlot = true;
    if (reconnectForTone(slot, onWriteSlot)) return true;
    return toneFailed(result, " Change tone: unable to reconnect IP Media switch");
}
