#include "CrConConnPathH8MH8M8Bit.h"

#include "CrConChannelC.h"
#include "CrConErrorC.h"

namespace {

const unsigned h8mPathRecord8Bit = 3;
char const* const noChannelText = "Failed to allocate path resources, could not allocate a channel";

}  // namespace

CrConConnPathH8MH8M8Bit::CrConConnPathH8MH8M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathH8MH8M8Bit(connId, ace1, ace2, "H8MH8M8Bit")
{
}

CrConConnPathH8MH8M8Bit::CrConConnPathH8MH8M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2, char const* name)
    : CrConConnPathC(name)
{
    setMyAcePtr1(ace1);
    setMyAcePtr2(ace2);
    myConnectionId = connId;
}

CrConConnPathH8MH8M8Bit::~CrConConnPathH8MH8M8Bit()
{
    CrConErrorC scratch;
    CrConConnPathH8MH8M8Bit::deallocate(scratch);
    setMyAcePtr1(nullptr);
    setMyAcePtr2(nullptr);
}

bool CrConConnPathH8MH8M8Bit::missingPartyOrChannel(unsigned place) const
{
    if (checkIfNullAce1and2(this, place)) return true;
    return myConnChannel == nullptr || !myConnChannel->isDefined();
}

CrConChannelEndC CrConConnPathH8MH8M8Bit::channelEnd(bool left) const
{
    if (myConnChannel == nullptr) return CrConChannelEndC(0);
    return left ? myConnChannel->leftChannelEnd() : myConnChannel->rightChannelEnd();
}

bool CrConConnPathH8MH8M8Bit::handOverToPath(bool left)
{
    return left ? handOverH8mTxTimeslotFromLeftEndToPath() : handOverH8mTxTimeslotFromRightEndToPath();
}

void CrConConnPathH8MH8M8Bit::handOverToEnd(bool left)
{
    if (left)
        handOverH8mTxTimeslotFromPathToLeftEnd();
    else
        handOverH8mTxTimeslotFromPathToRightEnd();
}

bool CrConConnPathH8MH8M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (missingPartyOrChannel(__LINE__)) return false;
    if (myTxConnected) return true;
    return connectDirection(result, connection, connId, true, true);
}

bool CrConConnPathH8MH8M8Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (missingPartyOrChannel(__LINE__)) return false;
    if (myRxConnected) return true;
    return connectDirection(result, connection, connId, false, true);
}

bool CrConConnPathH8MH8M8Bit::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (missingPartyOrChannel(__LINE__)) return false;
    if (myTxConnected && myRxConnected) return true;
    return connectBothDirections(result, connection, connId, true);
}

void CrConConnPathH8MH8M8Bit::disconnectSend(CrConErrorC& result)
{
    disconnectDirection(result, true, "CrConConnPathH8MH8M8Bit::disconnectSend");
}

void CrConConnPathH8MH8M8Bit::disconnectReceive(CrConErrorC& result)
{
    disconnectDirection(result, false, "CrConConnPathH8MH8M8Bit::disconnectReceive");
}

void CrConConnPathH8MH8M8Bit::disconnect(CrConErrorC& result)
{
    disconnectBothDirections(result, "CrConConnPathH8MH8M8Bit::disconnect");
}

bool CrConConnPathH8MH8M8Bit::removeAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    removeWriteAccess(ace, false);
    return true;
}

bool CrConConnPathH8MH8M8Bit::removeAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    removeReadAccess(ace, false);
    return true;
}

bool CrConConnPathH8MH8M8Bit::restoreAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    return restoreDirection(ace == getMyAcePtr1(), true, false);
}

bool CrConConnPathH8MH8M8Bit::restoreAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    return restoreDirection(ace == getMyAcePtr2(), true, false);
}

bool CrConConnPathH8MH8M8Bit::allocate(CrConErrorC& result)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    traceConnPath(h8mPathRecord8Bit);
    if (myConnChannel == nullptr) myConnChannel = new CrConChannelC();
    if (myConnChannel->isDefined()) return true;
    CrAceC* ace1 = getMyAcePtr1();
    CrAceC* ace2 = getMyAcePtr2();
    const bool own1 = ace1->isTxDirectionInUse();
    const bool own2 = ace2->isTxDirectionInUse();
    CrConErrorC scratch;
    if (own1 && own2) {
        CrConTimeSlotC slot1;
        CrConTimeSlotC slot2;
        ace1->handOverOwnWriteTimeslot(slot1);
        ace2->handOverOwnWriteTimeslot(slot2);
        return myConnChannel->set(myConnectionId, slot1, slot2);
    }
    if (own1) {
        if (!myConnChannel->allocateRightChannelEnd(scratch, myConnectionId)) return false;
        if (!handOverH8mTxTimeslotFromLeftEndToPath()) {
            myConnChannel->freeRightChannelEnd(myConnectionId);
            return false;
        }
        return true;
    }
    if (own2) {
        if (!myConnChannel->allocateLeftChannelEnd(scratch, myConnectionId)) return false;
        if (!handOverH8mTxTimeslotFromRightEndToPath()) {
            myConnChannel->freeLeftChannelEnd(myConnectionId);
            return false;
        }
        return true;
    }
    if (!myConnChannel->allocate(result, myConnectionId)) {
        traceConError(noChannelText);
        result.setConnId(myConnectionId);
        return false;
    }
    return true;
}

bool CrConConnPathH8MH8M8Bit::deallocate(CrConErrorC&)
{
    checkIfNullAce1and2(this, __LINE__);
    if (myConnChannel == nullptr) return true;
    if (myConnChannel->isDefined()) myConnChannel->free(myConnectionId);
    delete myConnChannel;
    myConnChannel = nullptr;
    return true;
}

bool CrConConnPathH8MH8M8Bit::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender)
{
    return startSenderDtmf(result, done, sign, sender);
}

bool CrConConnPathH8MH8M8Bit::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    return stopSenderDtmf(result, done, sender);
}

bool CrConConnPathH8MH8M8Bit::endToPath(bool left)
{
    return ownSlotToChannel(left ? getMyAcePtr1() : getMyAcePtr2(), myConnChannel, left);
}

void CrConConnPathH8MH8M8Bit::pathToEnd(bool left)
{
    channelSlotToOwner(left ? getMyAcePtr1() : getMyAcePtr2(), myConnChannel, left);
}

bool CrConConnPathH8MH8M8Bit::handOverH8mTxTimeslotFromLeftEndToPath()
{
    return !checkIfNullAce1(this, __LINE__) && endToPath(true);
}

bool CrConConnPathH8MH8M8Bit::handOverH8mTxTimeslotFromRightEndToPath()
{
    return !checkIfNullAce2(this, __LINE__) && endToPath(false);
}

void CrConConnPathH8MH8M8Bit::handOverH8mTxTimeslotFromPathToLeftEnd()
{
    if (!checkIfNullAce1(this, __LINE__)) pathToEnd(true);
}

void CrConConnPathH8MH8M8Bit::handOverH8mTxTimeslotFromPathToRightEnd()
{
    if (!checkIfNullAce2(this, __LINE__)) pathToEnd(false);
}
