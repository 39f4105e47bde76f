#include "CrConConnPathMediaProxy.h"

#include "CrAceIpPhoneC.h"
#include "CrConErrorC.h"
#include "RaloAsynchFacadeC.h"

namespace {

// An IP phone's media runs on its RTP endpoint's port.
void mediaPort(CrAceC const* ace, unsigned& portRef, unsigned& channel)
{
    if (auto const* phone = dynamic_cast<CrAceIpPhoneC const*>(ace)) {
        portRef = static_cast<unsigned short>(phone->getRtpPortRef());
        channel = phone->getRtpBChannel();
    } else {
        portRef = static_cast<unsigned short>(ace->getPortRef());
        channel = ace->getBChannel();
    }
}

char const* const connectOneWayNote = "send connect one way to ralo";
char const* const disconnectOneWayNote = "send disconnect one way to ralo";

}  // namespace

CrConConnPathMediaProxy::CrConConnPathMediaProxy(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathC("MediaProxy")
{
    traceSwitchingNote("CrConConnPathMediaProxy::CrConConnPathMediaProxy");
    setMyAcePtr1(ace1);
    setMyAcePtr2(ace2);
    myConnectionId = connId;
}

CrConConnPathMediaProxy::~CrConConnPathMediaProxy()
{
    setMyAcePtr1(nullptr);
    setMyAcePtr2(nullptr);
}

bool CrConConnPathMediaProxy::command(CommandFn send, bool firstIs1, char const* note) const
{
    unsigned port1 = 0, channel1 = 0, port2 = 0, channel2 = 0;
    mediaPort(getMyAcePtr1(), port1, channel1);
    mediaPort(getMyAcePtr2(), port2, channel2);
    traceSwitchingNote(note);
    return firstIs1 ? send(port1, channel1, port2, channel2) : send(port2, channel2, port1, channel1);
}

// The null guards stop an operation on a party that is gone.

bool CrConConnPathMediaProxy::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    traceSwitchingNote("CrConConnPathMediaProxy::connectSend");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (!connectDirection(result, connection, connId, true, false)) return false;
    return command(RaloAsynchFacadeC::sendConnectOneWay, true, connectOneWayNote);
}

bool CrConConnPathMediaProxy::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    traceSwitchingNote("CrConConnPathMediaProxy::connectReceive");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (!connectDirection(result, connection, connId, false, false)) return false;
    return command(RaloAsynchFacadeC::sendConnectOneWay, false, connectOneWayNote);
}

bool CrConConnPathMediaProxy::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    traceSwitchingNote("CrConConnPathMediaProxy::connectTwoWay");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (!connectBothDirections(result, connection, connId, false)) return false;
    return command(RaloAsynchFacadeC::sendConnectTwoWay, true, "send connect two way to ralo");
}

void CrConConnPathMediaProxy::disconnectSend(CrConErrorC& result)
{
    traceSwitchingNote("CrConConnPathMediaProxy::disconnectSend");
    disconnectDirection(result, true, "CrConConnPathMediaProxy::disconnectSend");
    if (!checkIfNullAce1and2(this, __LINE__)) command(RaloAsynchFacadeC::sendDisconnectOneWay, true, disconnectOneWayNote);
}

void CrConConnPathMediaProxy::disconnectReceive(CrConErrorC& result)
{
    traceSwitchingNote("CrConConnPathMediaProxy::disconnectReceive");
    disconnectDirection(result, false, "CrConConnPathMediaProxy::disconnectReceive");
    if (!checkIfNullAce1and2(this, __LINE__)) command(RaloAsynchFacadeC::sendDisconnectOneWay, false, disconnectOneWayNote);
}

void CrConConnPathMediaProxy::disconnect(CrConErrorC& result)
{
    traceSwitchingNote("CrConConnPathMediaProxy::disconnect");
    disconnectBothDirections(result, "CrConConnPathMediaProxy::disconnect");
    if (!checkIfNullAce1and2(this, __LINE__)) command(RaloAsynchFacadeC::sendDisconnectTwoWay, true, "send discconnect two way to ralo");
}

bool CrConConnPathMediaProxy::allocate(CrConErrorC&)
{
    traceSwitchingNote("CrConConnPathMediaProxy::allocate");
    return true;
}

bool CrConConnPathMediaProxy::deallocate(CrConErrorC&) { return true; }

bool CrConConnPathMediaProxy::removeAceWriteAccess(CrAceC* ace)
{
    traceSwitchingNote("CrConConnPathMediaProxy::removeAceWriteAccess");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    removeWriteAccess(ace, false);
    return true;
}

bool CrConConnPathMediaProxy::removeAceReadAccess(CrAceC* ace)
{
    traceSwitchingNote("CrConConnPathMediaProxy::removeAceReadAccess");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    removeReadAccess(ace, false);
    return true;
}

bool CrConConnPathMediaProxy::restoreAceWriteAccess(CrAceC* ace)
{
    traceSwitchingNote("CrConConnPathMediaProxy::restoreAceWriteAccess");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    return restoreDirection(ace == getMyAcePtr1(), false, false);
}

bool CrConConnPathMediaProxy::restoreAceReadAccess(CrAceC* ace)
{
    traceSwitchingNote("CrConConnPathMediaProxy::restoreAceReadAccess");
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    return restoreDirection(ace == getMyAcePtr2(), false, false);
}

bool CrConConnPathMediaProxy::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign,
                                            CrAceC* sender)
{
    traceSwitchingNote("CrConConnPathMediaProxy::startDtmfSign");
    return startSenderDtmf(result, done, sign, sender);
}

bool CrConConnPathMediaProxy::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    traceSwitchingNote("CrConConnPathMediaProxy::stopDtmfSign");
    return stopSenderDtmf(result, done, sender);
}
