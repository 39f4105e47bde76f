// The two sides of an endpoint in a connection: access rights, the
// connection state, and the switching of each side onto its H8M slot.

#include "CrAceC.h"

#include "CrAcsTrace.h"
#include "CrConChannelEndC.h"
#include "CrDspInterfaceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned StateDisconnected = 0;
const unsigned StateTwoWay = 1;
const unsigned StateReceive = 2;
const unsigned StateSend = 3;
const CrAcsTypeEnum PartnerConference = CrAcsTypeConference;

enum class MoveE { Moved, Already, Unknown };

// The state after one side is connected or disconnected; "already" leaves
// it as it is.
MoveE nextState(unsigned state, bool transmit, bool connect, unsigned& next)
{
    // Rows: state 0..3; columns: connect Tx, connect Rx, disconnect Tx, disconnect Rx.
    static const int table[4][4] = {
        {StateSend, StateReceive, -1, -1},
        {-1, -1, StateReceive, StateSend},
        {StateTwoWay, -1, -1, StateDisconnected},
        {-1, StateTwoWay, StateDisconnected, -1},
    };
    if (state > StateSend) return MoveE::Unknown;
    const int column = (connect ? 0 : 2) + (transmit ? 0 : 1);
    const int target = table[state][column];
    if (target < 0) return MoveE::Already;
    next = static_cast<unsigned>(target);
    return MoveE::Moved;
}

}  // namespace

bool CrAceC::setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    if (toneActive() && !CrAcsC::stopTone(result)) {
        aceError("Failed to connect one way receive, could not stop tone");
        return false;
    }
    aceRecord(4, connId);
    if (!takeAccess(result, myResourcesP->myReadAccessId, connId)) return false;
    myResourcesP->myReadPath = path;
    toConnect = !myResourcesP->myRxSideTaken && myRxForbidCount == 0;
    return true;
}

bool CrAceC::setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    aceRecord(5, connId);
    if (!takeAccess(result, myResourcesP->myWriteAccessId, connId)) return false;
    myResourcesP->myWritePath = path;
    toConnect = !myResourcesP->myTxSideTaken && myTxForbidCount == 0 && !myMuteActive;
    if (!toConnect) aceNote(" ACE does not allow write access");
    return true;
}

bool CrAceC::takeAccess(CrConErrorC& result, unsigned& held, unsigned connId)
{
    if (held != 0 && held != connId) {
        cracs__report('E', 20211, held, connId, static_cast<unsigned short>(myPortRef));
        aceError("Switch object has already assigned connection");
        result.setError(CrConErrorC::InternalError);
        result.setConnId(connId);
        return false;
    }
    held = connId;
    return true;
}

void CrAceC::resetReadAccess(CrConErrorC& result, unsigned connId)
{
    aceRecord(6, connId);
    dropAccess(result, myResourcesP->myReadAccessId, connId);
    myResourcesP->myReadPath = nullptr;
    myResourcesP->myReadTs.setUndefined();
}

void CrAceC::resetWriteAccess(CrConErrorC& result, unsigned connId)
{
    aceRecord(7, connId);
    dropAccess(result, myResourcesP->myWriteAccessId, connId);
    myResourcesP->myWritePath = nullptr;
    myResourcesP->myWriteTs.setUndefined();
}

void CrAceC::dropAccess(CrConErrorC& result, unsigned& held, unsigned connId)
{
    if (held != connId) {
        cracs__report('E', 20211, held, connId, static_cast<unsigned short>(myPortRef));
        aceError("Switch object has a different assigned connection");
        result.setError(CrConErrorC::InternalError);
        result.setConnId(held);
    }
    held = 0;
}

bool CrAceC::moveState(bool transmit, bool connect, unsigned& previous)
{
    previous = connState();
    unsigned next = previous;
    switch (nextState(previous, transmit, connect, next)) {
    case MoveE::Unknown: aceNote(" unknown state"); return false;
    case MoveE::Already:
        aceNote(connect ? (transmit ? " TX already connected" : " RX already connected")
                        : (transmit ? " TX already disconnected" : " RX already disconnected"));
        return false;
    case MoveE::Moved: setConnState(next); return true;
    }
    return false;
}

bool CrAceC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(68), id(), end.writeTimeSlot(), CrConTimeSlotC());
    unsigned previous = 0;
    if (!moveState(true, true, previous)) return connState() <= StateSend;
    MyAceResourcesC& res = *myResourcesP;
    const CrConTimeSlotC previousSlot = res.myWriteTs;
    res.myWriteTs = end.writeTimeSlot();
    const bool device = res.mySwitchingDevice != 0;
    if (!res.myWriteTs.isDefined()) return !device;
    if (!device && myPartnerType == PartnerConference)
        return simpleConnect(result, myTxSimpleConnect, CrConTimeSlotC(myH2MHw, myH2MTs), res.myWriteTs, true);

    auto refuse = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myWriteAccessId);
        setConnState(previous);
        res.myWriteTs = previousSlot;
        return false;
    };
    if (!device && res.myWritePath == nullptr) return refuse("no switching device available to connect to a slot");
    if (res.myTxSideTaken || myTxForbidCount != 0) return refuse("tx not allowed to connect switch object");
    if (myMfReceiverActive) {
        CrConErrorC scratch;
        if (!stopMfReceiver(scratch)) {
            aceError(" Failed to connect send, could not stop the MF receiver");
            result.setError(CrConErrorC::InternalError);
            result.setConnId(res.myWriteAccessId);
            return false;
        }
    }
    if (!device) return true;
    if (switchOneWay(res.myWriteTs, true)) return true;
    aceError("Failed to connect send, could not connect switching device");
    result.setConnId(res.myWriteAccessId);
    setConnState(previous);
    return false;
}

bool CrAceC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(69), id(), end.readTimeSlot(), CrConTimeSlotC());
    unsigned previous = 0;
    if (!moveState(false, true, previous)) return connState() <= StateSend;
    MyAceResourcesC& res = *myResourcesP;
    const CrConTimeSlotC previousSlot = res.myReadTs;
    res.myReadTs = end.readTimeSlot();
    const bool device = res.mySwitchingDevice != 0;
    if (!res.myReadTs.isDefined()) return !device;
    if (!device && myPartnerType == PartnerConference)
        return simpleConnect(result, myRxSimpleConnect, res.myReadTs, CrConTimeSlotC(myH2MHw, myH2MTs), false);

    auto refuse = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
        setConnState(previous);
        res.myReadTs = previousSlot;
        return false;
    };
    if (!device && res.myReadPath == nullptr)
        return refuse("no switching device or connPath available to connect to a slot");
    if (res.myRxSideTaken || myRxForbidCount != 0) return refuse("rx not allowed to connect switch object");
    if (!device) return true;
    if (switchOneWay(res.myReadTs, false)) return true;
    aceError("Failed to connect receive, could not connect switching device");
    result.setConnId(res.myReadAccessId);
    setConnState(previous);
    return false;
}

bool CrAceC::simpleConnect(CrConErrorC& result, CrDspResourceIdC& handle, CrConTimeSlotC const& from,
                           CrConTimeSlotC const& to, bool transmit)
{
    if (!crdsp__interface().allocSimpleConnect(handle)) {
        aceError("Failed to allocate simple connect resource");
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    if (crdsp__interface().connectSimpleConnect(handle, from, to, crDspAttenuationEnum(0))) return true;
    aceError(transmit ? "Failed to connect simple connect from H2M to H8M"
                      : "Failed to connect simple connect from H8M to H2M");
    crdsp__interface().deallocResource(handle);
    result.setError(CrConErrorC::InternalError);
    return false;
}

bool CrAceC::connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end)
{
    aceRecord(9);
    const bool received = connectRxTs(result, end);
    const bool sent = connectTxTs(result, end);
    return received && sent;
}

bool CrAceC::disconnectTxTs(CrConErrorC& result)
{
    MyAceResourcesC& res = *myResourcesP;
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(74), id(), res.myWriteTs, res.myOwnWriteTs);
    unsigned previous = 0;
    if (!moveState(true, false, previous)) return connState() <= StateSend;
    CrConDtmfEnum outcome;
    if (myDtmfToReceiveActive) CrAceC::stopDtmfSignToRx(result, outcome);
    if (myDtmfToTransmitActive) CrAceC::stopDtmfSignToTx(result, outcome);
    const bool device = res.mySwitchingDevice != 0;
    auto refuse = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myWriteAccessId);
        setConnState(previous);
        return false;
    };
    if (res.myWritePath == nullptr) return refuse("Switch object has no tx conn path");
    if (!res.myWriteTs.isDefined() && !res.myOwnWriteTs.isDefined()) {
        if (!device) return true;
        aceNote(" Failed to disconnect one way send, not connected");
        setConnState(previous);
        return false;
    }
    // While the endpoint owns a write slot the port keeps sending into it.
    if (device && !res.myOwnWriteTs.isDefined() && !unswitchOneWay(true))
        return refuse("switching device switching failure");
    if (res.myWriteTs.isDefined() && !device)
        return simpleDisconnect(result, myTxSimpleConnect, "Failed to disconnect simple connect from H2M to H8M");
    return true;
}

bool CrAceC::disconnectRxTs(CrConErrorC& result)
{
    MyAceResourcesC& res = *myResourcesP;
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(75), id(), res.myReadTs, CrConTimeSlotC());
    unsigned previous = 0;
    if (!moveState(false, false, previous)) return connState() <= StateSend;
    const bool device = res.mySwitchingDevice != 0;
    auto refuse = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
        setConnState(previous);
        return false;
    };
    if (res.myReadPath == nullptr) return refuse("Switch object has no rx conn path");
    if (!res.myReadTs.isDefined()) {
        if (!device) return true;
        aceNote(" Failed to disconnect one way receive, not connected");
        setConnState(previous);
        return false;
    }
    if (device && !unswitchOneWay(false)) return refuse("switching device switching failure");
    if (!device)
        return simpleDisconnect(result, myRxSimpleConnect, "Failed to disconnect simple connect from H8M to H2M");
    return true;
}

bool CrAceC::simpleDisconnect(CrConErrorC& result, CrDspResourceIdC& handle, char const* failure)
{
    if (!handle.isValid()) return true;
    bool done = true;
    if (!crdsp__interface().disconnectSimpleConnect(handle)) {
        aceError(failure);
        result.setError(CrConErrorC::InternalError);
        done = false;
    }
    if (!crdsp__interface().deallocResource(handle)) {
        aceError("Failed to deallocate simple connect resource");
        result.setError(CrConErrorC::InternalError);
        done = false;
    }
    return done;
}

bool CrAceC::disconnectTwoWay(CrConErrorC& result)
{
    aceRecord(10);
    dtmfKillJob();
    CrConErrorC scratch;
    CrConDtmfEnum outcome;
    if (myDtmfToReceiveActive) CrAceC::stopDtmfSignToRx(scratch, outcome);
    if (myDtmfToTransmitActive) CrAceC::stopDtmfSignToTx(scratch, outcome);
    const bool received = disconnectRxTs(result);
    const bool sent = disconnectTxTs(result);
    return received && sent;
}
