#include "CrConConnPathIpDirect.h"

#include "CrConErrorC.h"

CrConConnPathIpDirect::CrConConnPathIpDirect(unsigned connId, CrAceC* ace1, CrAceC* ace2) : CrConConnPathC("IpDirect")
{
    setMyAcePtr1(ace1);
    setMyAcePtr2(ace2);
    myConnectionId = connId;
}

CrConConnPathIpDirect::~CrConConnPathIpDirect()
{
    setMyAcePtr1(nullptr);
    setMyAcePtr2(nullptr);
}

// The null guards stop an operation on a party that is gone.

bool CrConConnPathIpDirect::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (myTxConnected) return true;
    return connectDirection(result, connection, connId, true, true);
}

bool CrConConnPathIpDirect::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (myRxConnected) return true;
    return connectDirection(result, connection, connId, false, true);
}

bool CrConConnPathIpDirect::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (myTxConnected && myRxConnected) return true;
    return connectBothDirections(result, connection, connId, true);
}

void CrConConnPathIpDirect::disconnectSend(CrConErrorC& result)
{
    disconnectDirection(result, true, "CrConConnPathIpDirect::disconnectSend");
}

void CrConConnPathIpDirect::disconnectReceive(CrConErrorC& result)
{
    disconnectDirection(result, false, "CrConConnPathIpDirect::disconnectReceive");
}

void CrConConnPathIpDirect::disconnect(CrConErrorC& result)
{
    disconnectBothDirections(result, "CrConConnPathIpDirect::disconnect");
}

bool CrConConnPathIpDirect::allocate(CrConErrorC&) { return true; }

bool CrConConnPathIpDirect::deallocate(CrConErrorC&) { return true; }

bool CrConConnPathIpDirect::removeAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    removeWriteAccess(ace, true);
    return true;
}

bool CrConConnPathIpDirect::removeAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    removeReadAccess(ace, true);
    return true;
}

bool CrConConnPathIpDirect::restoreAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    return restoreDirection(ace == getMyAcePtr1(), true, true);
}

bool CrConConnPathIpDirect::restoreAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    return restoreDirection(ace == getMyAcePtr2(), true, false);
}

bool CrConConnPathIpDirect::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender)
{
    return startSenderDtmf(result, done, sign, sender);
}

bool CrConConnPathIpDirect::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    return stopSenderDtmf(result, done, sender);
}
