#include "CrConConnPathAcmC.h"

#include "CrAcmC.h"
#include "CrConChannelC.h"
#include "CrConErrorC.h"

CrConConnPathAcmC::CrConConnPathAcmC(char const* name, char const* label, char const* noteName, unsigned connId,
                                     unsigned char party, CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmLinkC(name, label, noteName, connId, party, acm, ace)
{
}

CrConConnPathAcmC::~CrConConnPathAcmC()
{
    if (myOwnChannel) deleteChannel();
}

void CrConConnPathAcmC::deleteChannel()
{
    if (myChannelP == nullptr) return;
    if (myChannelP->isDefined()) myChannelP->free(myConnectionId);
    delete myChannelP;
    myChannelP = nullptr;
}

bool CrConConnPathAcmC::txInUse() const
{
    CrAceC* endpoint = ace();
    return endpoint != nullptr && endpoint->isTxDirectionInUse();
}

bool CrConConnPathAcmC::channelDefined() const { return myChannelP != nullptr && myChannelP->isDefined(); }

CrConChannelEndC CrConConnPathAcmC::rightEnd() const
{
    return myChannelP != nullptr ? myChannelP->rightChannelEnd() : CrConChannelEndC(0);
}




bool CrConConnPathAcmC::handOverH8mTxTimeslotFromRightEndToPath()
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr) return false;
    if (!endpoint->isTxDirectionInUse()) {
        if (myChannelP == nullptr) return false;
        if (myChannelP->rightChannelEnd().writeTimeSlot().isDefined()) return true;
        CrConErrorC scratch;
        return myChannelP->allocateRightChannelEnd(scratch, myConnectionId);
    }
    CrConTimeSlotC own;
    if (!endpoint->handOverOwnWriteTimeslot(own)) return false;
    if (myChannelP == nullptr || !myChannelP->setRightChannelEnd(myConnectionId, own)) {
        // Neither the channel nor the endpoint would own the slot otherwise.
        endpoint->setOwnWriteTimeslot(own);
        return false;
    }
    return true;
}

void CrConConnPathAcmC::handOverH8mTxTimeslotFromPathToRightEnd()
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr || !endpoint->isTxDirectionInUse() || myChannelP == nullptr) return;
    const CrConTimeSlotC slot = myChannelP->rightChannelEnd().writeTimeSlot();
    if (!slot.isDefined()) return;
    endpoint->setOwnWriteTimeslot(slot);
    myChannelP->setUndefRightChannelEnd(myConnectionId);
}

bool CrConConnPathAcmC::allocateChannel(CrConErrorC& result)
{
    if (myChannelP == nullptr) myChannelP = new CrConChannelC();
    if (myChannelP->isDefined()) return true;
    if (txInUse()) {
        // The endpoint listens on a new slot and transmits on its own.
        CrConErrorC scratch;
        if (!myChannelP->allocateLeftChannelEnd(scratch, myConnectionId)) return false;
        if (handOverH8mTxTimeslotFromRightEndToPath()) return true;
        myChannelP->freeLeftChannelEnd(myConnectionId);
        return false;
    }
    if (myChannelP->allocate(result, myConnectionId)) return true;
    traceConError("Failed to allocate path resources, could not allocate a channel");
    result.setConnId(myConnectionId);
    return false;
}


bool CrConConnPathAcmC::setRxTs(CrAceC* endpoint, CrConTimeSlotC& slot)
{
    myRxTimeslot = slot;
    CrConErrorC scratch;
    if (endpoint != nullptr) endpoint->connectRxTs(scratch, CrConChannelEndC(myConnectionId, slot, CrConTimeSlotC()));
    return true;
}

bool CrConConnPathAcmC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender)
{
    return startSenderDtmf(result, done, sign, sender);
}

bool CrConConnPathAcmC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    return stopSenderDtmf(result, done, sender);
}

bool CrConConnPathAcmC::removeAceWriteAccess(CrAceC* asking)
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr || asking != endpoint || !myRxConnected) return true;
    if (handsOverOnRestore()) handOverH8mTxTimeslotFromPathToRightEnd();
    CrConErrorC scratch;
    endpoint->disconnectTxTs(scratch);
    myRxConnected = false;
    return true;
}

bool CrConConnPathAcmC::removeAceReadAccess(CrAceC* asking)
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr || asking != endpoint || !myTxConnected) return true;
    CrConErrorC scratch;
    endpoint->disconnectRxTs(scratch);
    myTxConnected = false;
    return true;
}

bool CrConConnPathAcmC::restoreAceWriteAccess(CrAceC* asking)
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr || asking != endpoint) return true;
    CrConErrorC scratch;
    bool toConnect = false;
    endpoint->setWriteAccess(scratch, myConnectionId, this, toConnect);
    if (!toConnect) return true;
    if (handsOverOnRestore()) handOverH8mTxTimeslotFromRightEndToPath();
    if (!endpoint->connectTxTs(scratch, rightEnd())) {
        endpoint->resetWriteAccess(scratch, myConnectionId);
        return false;
    }
    myRxConnected = true;
    return true;
}

bool CrConConnPathAcmC::restoreAceReadAccess(CrAceC* asking)
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr || asking != endpoint) return true;
    CrConErrorC scratch;
    bool toConnect = false;
    endpoint->setReadAccess(scratch, myConnectionId, this, toConnect);
    if (!toConnect) return true;
    if (!endpoint->connectRxTs(scratch, restoredReadEnd())) {
        endpoint->resetReadAccess(scratch, myConnectionId);
        return false;
    }
    myTxConnected = true;
    return true;
}

