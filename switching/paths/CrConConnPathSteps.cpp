// The connect, disconnect, remove and restore steps that the
// endpoint-to-endpoint paths share.

#include "CrConConnPathC.h"

#include "CrConErrorC.h"

CrConChannelEndC CrConConnPathC::channelEnd(bool) const { return CrConChannelEndC(0); }

bool CrConConnPathC::handOverToPath(bool) { return true; }

void CrConConnPathC::handOverToEnd(bool) {}

bool CrConConnPathC::startSenderDtmf(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender)
{
    return sender != nullptr && sender->startDtmfSignToTx(result, done, sign);
}

bool CrConConnPathC::stopSenderDtmf(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    return sender != nullptr && sender->stopDtmfSignToTx(result, done);
}

void CrConConnPathC::dropDirection(bool send)
{
    activeOf(send) = false;
    setPartnerTypes(true);
}

void CrConConnPathC::dropBothDirections()
{
    myTxActive = false;
    myRxActive = false;
    setPartnerTypes(true);
}

void CrConConnPathC::resetAllAccesses()
{
    CrConErrorC scratch;
    myAceP2->resetWriteAccess(scratch, myConnectionId);
    myAceP1->resetReadAccess(scratch, myConnectionId);
    myAceP2->resetReadAccess(scratch, myConnectionId);
    myAceP1->resetWriteAccess(scratch, myConnectionId);
}

bool CrConConnPathC::connectDirection(CrConErrorC& result, CrConConnectionC* connection, unsigned connId, bool send,
                                      bool undo)
{
    CrAceC* writer = writerOf(send);
    CrAceC* reader = readerOf(send);
    myConnectionP = connection;
    myConnectionId = connId;
    activeOf(send) = true;
    setPartnerTypes(false);
    CrConErrorC scratch;
    bool writerAllows = false;
    bool readerAllows = false;
    if (!writer->setWriteAccess(result, connId, this, writerAllows)) {
        if (undo) dropDirection(send);
        return false;
    }
    if (!reader->setReadAccess(result, connId, this, readerAllows)) {
        if (undo) {
            writer->resetWriteAccess(scratch, connId);
            dropDirection(send);
        }
        return false;
    }
    // Either party may not allow the direction now (muted, sending a
    // tone): it stays requested until a restore connects it.
    if (!writerAllows || !readerAllows) return true;
    handOverToPath(send);
    if (!connectedOf(!send)) handOverToEnd(!send);
    if (!writer->connectTxTs(result, channelEnd(send))) {
        if (undo) {
            writer->resetWriteAccess(scratch, connId);
            reader->resetReadAccess(scratch, connId);
            dropDirection(send);
        }
        return false;
    }
    if (!reader->connectRxTs(result, channelEnd(!send))) {
        if (undo) {
            handOverToEnd(send);
            writer->disconnectTxTs(scratch);
            writer->resetWriteAccess(scratch, connId);
            reader->resetReadAccess(scratch, connId);
            dropDirection(send);
        }
        return false;
    }
    connectedOf(send) = true;
    return true;
}

bool CrConConnPathC::connectBothDirections(CrConErrorC& result, CrConConnectionC* connection, unsigned connId,
                                           bool undo)
{
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    myRxActive = true;
    setPartnerTypes(false);
    CrConErrorC scratch;
    bool rxWriter = false, rxReader = false, txReader = false, txWriter = false;
    if (!myAceP2->setWriteAccess(result, connId, this, rxWriter)) {
        if (undo) dropBothDirections();
        return false;
    }
    if (!myAceP1->setReadAccess(result, connId, this, rxReader)) {
        if (undo) {
            myAceP2->resetWriteAccess(scratch, connId);
            dropBothDirections();
        }
        return false;
    }
    if (!myAceP2->setReadAccess(result, connId, this, txReader)) {
        if (undo) {
            myAceP2->resetWriteAccess(scratch, connId);
            myAceP1->resetReadAccess(scratch, connId);
            dropBothDirections();
        }
        return false;
    }
    if (!myAceP1->setWriteAccess(result, connId, this, txWriter)) {
        if (undo) {
            myAceP2->resetWriteAccess(scratch, connId);
            myAceP2->resetReadAccess(scratch, connId);
            myAceP1->resetReadAccess(scratch, connId);
            dropBothDirections();
        }
        return false;
    }
    const bool receiveAllowed = rxWriter && rxReader;
    const bool sendAllowed = txReader && txWriter;
    if (receiveAllowed && sendAllowed) {
        if (!myAceP2->connectTwoWay(result, channelEnd(false))) {
            if (undo) {
                resetAllAccesses();
                dropBothDirections();
            }
            return false;
        }
        if (!myAceP1->connectTwoWay(result, channelEnd(true))) {
            if (undo) {
                handOverToEnd(false);
                myAceP2->disconnectTwoWay(scratch);
                resetAllAccesses();
                dropBothDirections();
            }
            return false;
        }
        myTxConnected = true;
        myRxConnected = true;
    } else if (receiveAllowed) {
        handOverToPath(false);
        if (!myAceP2->connectTxTs(result, channelEnd(false))) {
            if (undo) {
                myAceP1->resetReadAccess(scratch, connId);
                myAceP2->resetWriteAccess(scratch, connId);
                dropDirection(false);
            }
            return false;
        }
        if (!myAceP1->connectRxTs(result, channelEnd(true))) {
            if (undo) {
                handOverToEnd(false);
                myAceP2->disconnectTxTs(scratch);
                myAceP1->resetReadAccess(scratch, connId);
                myAceP2->resetWriteAccess(scratch, connId);
                dropDirection(false);
            }
            return false;
        }
        myRxConnected = true;
    } else if (sendAllowed) {
        if (!myAceP2->connectRxTs(result, channelEnd(false))) {
            if (undo) {
                myAceP1->resetWriteAccess(scratch, connId);
                myAceP2->resetReadAccess(scratch, connId);
                dropDirection(true);
            }
            return false;
        }
        handOverToPath(true);
        if (!myAceP1->connectTxTs(result, channelEnd(true))) {
            if (undo) {
                myAceP2->disconnectRxTs(scratch);
                myAceP1->resetWriteAccess(scratch, connId);
                myAceP2->resetReadAccess(scratch, connId);
                dropDirection(true);
            }
            return false;
        }
        myTxConnected = true;
    }
    return true;
}

namespace {

// An endpoint's failure goes into the caller's record; the disconnect goes on.
void step(CrConErrorC& result, CrAceC* ace, bool (CrAceC::*call)(CrConErrorC&), char const* caller, int place)
{
    if (!ChkObjIfNeqNull(ace, caller, place)) return;
    CrConErrorC own;
    if (!(ace->*call)(own)) result = own;
}

void reset(CrConErrorC& result, CrAceC* ace, void (CrAceC::*call)(CrConErrorC&, unsigned), unsigned connId,
           char const* caller, int place)
{
    if (ChkObjIfNeqNull(ace, caller, place)) (ace->*call)(result, connId);
}

}  // namespace

void CrConConnPathC::disconnectDirection(CrConErrorC& result, bool send, char const* caller)
{
    CrAceC* writer = writerOf(send);
    CrAceC* reader = readerOf(send);
    step(result, reader, &CrAceC::disconnectRxTs, caller, __LINE__);
    handOverToEnd(send);
    step(result, writer, &CrAceC::disconnectTxTs, caller, __LINE__);
    connectedOf(send) = false;
    if (!activeOf(send)) return;
    reset(result, writer, &CrAceC::resetWriteAccess, myConnectionId, caller, __LINE__);
    reset(result, reader, &CrAceC::resetReadAccess, myConnectionId, caller, __LINE__);
    activeOf(send) = false;
}

void CrConConnPathC::disconnectBothDirections(CrConErrorC& result, char const* caller)
{
    handOverToEnd(true);
    step(result, myAceP1, &CrAceC::disconnectTwoWay, caller, __LINE__);
    handOverToEnd(false);
    step(result, myAceP2, &CrAceC::disconnectTwoWay, caller, __LINE__);
    myTxConnected = false;
    myRxConnected = false;
    if (myRxActive) {
        reset(result, myAceP2, &CrAceC::resetWriteAccess, myConnectionId, caller, __LINE__);
        reset(result, myAceP1, &CrAceC::resetReadAccess, myConnectionId, caller, __LINE__);
    }
    if (myTxActive) {
        reset(result, myAceP1, &CrAceC::resetWriteAccess, myConnectionId, caller, __LINE__);
        reset(result, myAceP2, &CrAceC::resetReadAccess, myConnectionId, caller, __LINE__);
    }
    myTxActive = false;
    myRxActive = false;
}

void CrConConnPathC::removeWriteAccess(CrAceC* ace, bool onlyConnected)
{
    const bool send = ace == myAceP1;
    if (onlyConnected && !connectedOf(send)) return;
    CrConErrorC scratch;
    handOverToEnd(send);
    writerOf(send)->disconnectTxTs(scratch);
    connectedOf(send) = false;
}

void CrConConnPathC::removeReadAccess(CrAceC* ace, bool onlyConnected)
{
    // Party 1 reads the receive direction, party 2 the send direction.
    const bool send = ace != myAceP1;
    if (onlyConnected && !connectedOf(send)) return;
    CrConErrorC scratch;
    if (send) {
        handOverToEnd(true);
        myAceP1->disconnectTxTs(scratch);
        myAceP2->disconnectRxTs(scratch);
    } else {
        myAceP1->disconnectRxTs(scratch);
        handOverToEnd(false);
        myAceP2->disconnectTxTs(scratch);
    }
    connectedOf(send) = false;
}

bool CrConConnPathC::restoreDirection(bool send, bool undo, bool writerOnly)
{
    CrAceC* writer = writerOf(send);
    CrAceC* reader = readerOf(send);
    CrConErrorC scratch;
    bool writerAllows = false;
    bool readerAllows = false;
    writer->setWriteAccess(scratch, myConnectionId, this, writerAllows);
    reader->setReadAccess(scratch, myConnectionId, this, readerAllows);
    if (!writerAllows || !readerAllows) return true;
    handOverToPath(send);
    if (!writer->connectTxTs(scratch, channelEnd(send))) {
        if (undo) {
            writer->resetWriteAccess(scratch, myConnectionId);
            reader->resetReadAccess(scratch, myConnectionId);
        }
        return false;
    }
    if (!writerOnly && !reader->connectRxTs(scratch, channelEnd(!send))) {
        if (undo) {
            handOverToEnd(send);
            writer->disconnectTxTs(scratch);
            writer->resetWriteAccess(scratch, myConnectionId);
            reader->resetReadAccess(scratch, myConnectionId);
        }
        return false;
    }
    connectedOf(send) = true;
    return true;
}
