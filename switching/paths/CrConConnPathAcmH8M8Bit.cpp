#include "CrConConnPathAcmH8M8Bit.h"

#include "CrAcmC.h"
#include "CrConChannelC.h"
#include "CrConErrorC.h"

#include <cstdio>

namespace {

char const* const disconnectCaller = "CrConConnPathAcmH8M8Bit::disconnect";
const unsigned h8mAllocateRecord = 6;

}  // namespace

CrConConnPathAcmH8M8Bit::CrConConnPathAcmH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmH8M8Bit(connId, party, acm, ace, "H8M8Bit")
{
}

CrConConnPathAcmH8M8Bit::CrConConnPathAcmH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace,
                                                 char const* noteName)
    : CrConConnPathAcmC("AcmH8M8Bit", "H8M8Bit", noteName, connId, party, acm, ace)
{
}

bool CrConConnPathAcmH8M8Bit::silentIntruder() const
{
    return myAcmP != nullptr && myAcmP->getAcsType() == CrAcsTypeSilentIntrusion && myParty == 2;
}

bool CrConConnPathAcmH8M8Bit::allocate(CrConErrorC& result)
{
    if (myAcmP == nullptr) crAcmReport(20000, 3, 8537);
    traceMixerRecord(h8mAllocateRecord);
    return allocateChannel(result);
}

bool CrConConnPathAcmH8M8Bit::deallocate(CrConErrorC&)
{
    // A channel that was given to the path belongs to someone else.
    if (myOwnChannel) deleteChannel();
    return true;
}

bool CrConConnPathAcmH8M8Bit::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    char const* const operation = "connectTwoWay";
    if (!channelDefined()) return false;
    if (myTxConnected && myRxConnected) return true;
    setPartnerType(CrAcsTypeConference);
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    myRxActive = true;
    if (myAcmP == nullptr) {
        noMixer(operation, 9072);
        return false;
    }
    CrAceC* endpoint = ace();
    if (!joinMixer(result, operation, connId, rightEnd(), endpoint)) return false;
    bool toReceive = false;
    bool toTransmit = false;
    if (!takeAccess(result, true, connId, toReceive, operation)) return false;
    if (!takeAccess(result, false, connId, toTransmit, operation)) return false;
    if (toReceive) {
        if (!connectSide(result, true, rightEnd(), operation)) return false;
    } else if (endpoint->isTxDirectionInUse()) {
        myRxConnected = true;
    }
    if (toTransmit) {
        handOverH8mTxTimeslotFromRightEndToPath();
        if (!connectSide(result, false, rightEnd(), operation)) return false;
    }
    return true;
}

bool CrConConnPathAcmH8M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    char const* const operation = "connectSend";
    if (!channelDefined()) return false;
    if (myTxConnected) return true;
    setPartnerType(CrAcsTypeConference);
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    if (myAcmP == nullptr) {
        noMixer(operation, 8721);
        return false;
    }
    if (!joinMixer(result, operation, connId, rightEnd(), nullptr)) return false;
    bool toReceive = false;
    if (!takeAccess(result, true, connId, toReceive, operation)) return false;
    if (!toReceive) return true;
    if (!myRxConnected) handOverH8mTxTimeslotFromPathToRightEnd();
    return connectSide(result, true, rightEnd(), operation);
}

bool CrConConnPathAcmH8M8Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    char const* const operation = "connectReceive";
    if (!channelDefined()) return false;
    if (myRxConnected) return true;
    setPartnerType(CrAcsTypeConference);
    myConnectionP = connection;
    myConnectionId = connId;
    myRxActive = true;
    if (myAcmP == nullptr) {
        noMixer(operation, 8797);
        return false;
    }
    if (!joinMixer(result, operation, connId, rightEnd(), nullptr)) return false;
    bool toTransmit = false;
    if (!takeAccess(result, false, connId, toTransmit, operation)) return false;
    if (toTransmit) {
        handOverH8mTxTimeslotFromRightEndToPath();
        return connectSide(result, false, rightEnd(), operation, [this] { handOverH8mTxTimeslotFromPathToRightEnd(); });
    }
    if (ace()->isTxDirectionInUse()) myRxConnected = true;
    return true;
}

void CrConConnPathAcmH8M8Bit::disconnect(CrConErrorC& result)
{
    char const* const operation = "disconnect";
    if (myAcmP == nullptr) {
        noMixer(operation, 9166);
        return;
    }
    leaveMixer(result, operation, 9166);
    if (silentIntruder()) return;
    CrConErrorC scratch;
    if (myRxConnected) {
        handOverH8mTxTimeslotFromPathToRightEnd();
        CrAceC* endpoint = ace();
        if (endpoint != nullptr && endpoint->isTxDirectionInUse()) {
            char text[64];
            snprintf(text, sizeof text, "SO %05d: TX not disconnected. Still in use by ACE.", int(endpoint->id()));
            traceSwitchingNote(text);
        } else {
            endpointStep(result, &CrAceC::disconnectTxTs, disconnectCaller, __LINE__, operation,
                         "ace disconnectTxTs failed");
            myRxConnected = false;
        }
    }
    if (myRxActive) {
        if (ChkObjIfNeqNull(ace(), disconnectCaller, __LINE__)) ace()->resetWriteAccess(scratch, myConnectionId);
        myRxActive = false;
    }
    if (myTxConnected) {
        endpointStep(result, &CrAceC::disconnectRxTs, disconnectCaller, __LINE__, operation,
                     "ace disconnectRxTs failed");
        myTxConnected = false;
    }
    if (myTxActive) {
        if (ChkObjIfNeqNull(ace(), disconnectCaller, __LINE__)) ace()->resetReadAccess(scratch, myConnectionId);
        myTxActive = false;
    }
}

void CrConConnPathAcmH8M8Bit::disconnectReceive(CrConErrorC& result)
{
    char const* const operation = "disconnectReceive";
    char const* const caller = "CrConConnPathAcmH8M8Bit::disconnectReceive";
    if (myRxConnected) {
        leaveMixer(result, operation, 8857);
        handOverH8mTxTimeslotFromPathToRightEnd();
        endpointStep(result, &CrAceC::disconnectTxTs, caller, __LINE__, operation, "ace disconnectTxTs failed");
        if (!txInUse()) myRxConnected = false;
    }
    // A side that was only requested gives its access back too.
    if (myRxActive) {
        CrConErrorC scratch;
        if (ChkObjIfNeqNull(ace(), caller, __LINE__)) ace()->resetWriteAccess(scratch, myConnectionId);
        myRxActive = false;
    }
}

void CrConConnPathAcmH8M8Bit::disconnectSend(CrConErrorC& result)
{
    char const* const operation = "disconnectSend";
    char const* const caller = "CrConConnPathAcmH8M8Bit::disconnectSend";
    if (myTxConnected) {
        leaveMixer(result, operation, 8900);
        endpointStep(result, &CrAceC::disconnectRxTs, caller, __LINE__, operation, "ace disconnectRxTs failed");
        myTxConnected = false;
    }
    if (myTxActive) {
        CrConErrorC scratch;
        if (ChkObjIfNeqNull(ace(), caller, __LINE__)) ace()->resetReadAccess(scratch, myConnectionId);
        myTxActive = false;
    }
}
