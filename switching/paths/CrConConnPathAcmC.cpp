#include "CrConConnPathAcmC.h"

#include "CrAcmC.h"
#include "CrConChannelC.h"
#include "CrConErrorC.h"
#include "CrMonSwiMonAsynchFacadeC.h"

namespace {

const unsigned pathError = 20000;

}  // namespace

CrConConnPathAcmC::CrConConnPathAcmC(char const* name, char const* label, char const* noteName, unsigned connId,
                                     unsigned char party, CrAcmC* acm, CrAceC* ace)
    : CrConConnPathC(name), myAcmP(acm), myAceP(ace), myParty(party), myLabel(label), myNoteName(noteName)
{
    myConnectionId = connId;
    if (myAcmP != nullptr) myAcmP->setPtr2Ptr1(myLabel, reinterpret_cast<void**>(&myAcmP));
}

CrConConnPathAcmC::~CrConConnPathAcmC()
{
    if (myOwnChannel) deleteChannel();
    if (myAcmP != nullptr) myAcmP->clrPtr2Ptr1(myLabel, reinterpret_cast<void**>(&myAcmP));
    myAceP = CrAceRefC();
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

void CrConConnPathAcmC::setPartnerType(CrAcsTypeEnum type) const
{
    if (CrAceC* endpoint = ace()) endpoint->setPartnerType(type);
}

void CrConConnPathAcmC::noteFailed(char const* operation, char const* step) const
{
    traceConError(("Path " + myNoteName + " " + operation + " failed, " + step).c_str());
}

void CrConConnPathAcmC::noMixer(char const* operation, unsigned place, int n) const
{
    if (place != 0) crAcmReport(pathError, 3, place);
    traceConError(("Path " + myNoteName + " " + operation + " " + std::to_string(n) + " myAcmP == NULL").c_str());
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

void CrConConnPathAcmC::endpointStep(CrConErrorC& result, bool (CrAceC::*call)(CrConErrorC&), char const* caller,
                                     int place, char const* operation, char const* step) const
{
    CrAceC* endpoint = ace();
    if (!ChkObjIfNeqNull(endpoint, caller, place)) return;
    CrConErrorC own;
    if ((endpoint->*call)(own)) return;
    noteFailed(operation, step);
    result = own;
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

void CrConConnPathAcmC::leaveMixer(CrConErrorC& result, char const* operation, unsigned place)
{
    if (myAcmP == nullptr) {
        noMixer(operation, place);
        return;
    }
    if (!myAcmP->removeParty(result, myParty)) noteFailed(operation, "acm removeParty failed");
    if (!myAcmP->resetAccess(result, myParty, myConnectionId)) noteFailed(operation, "acm resetAccess failed");
}
