#include "CrConConnPathAcmH2M8Bit.h"

#include "CrAcmConferenceC.h"
#include "CrConErrorC.h"

namespace {

const unsigned h2mAllocateRecord = 7;

}  // namespace

CrConConnPathAcmH2M8Bit::CrConConnPathAcmH2M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmH2M8Bit("AcmH2M8Bit", "H2M8Bit", "H2M8Bit", connId, party, acm, ace)
{
}

CrConConnPathAcmH2M8Bit::CrConConnPathAcmH2M8Bit(char const* name, char const* label, char const* noteName,
                                                 unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmLinkC(name, label, noteName, connId, party, acm, ace)
{
}

CrConChannelEndC CrConConnPathAcmH2M8Bit::h2mEnd() const
{
    unsigned char highway = 255;
    unsigned char slot = 255;
    if (CrAceC* endpoint = ace()) endpoint->getH2MHighwayTimeslot(highway, slot);
    const CrConTimeSlotC own(highway, slot);
    return CrConChannelEndC(myConnectionId, own, own);
}

CrConChannelEndC CrConConnPathAcmH2M8Bit::undefinedEnd() const
{
    return CrConChannelEndC(myConnectionId, CrConTimeSlotC(), CrConTimeSlotC());
}

bool CrConConnPathAcmH2M8Bit::allocate(CrConErrorC&)
{
    if (myAcmP == nullptr) crAcmReport(20000, 3, 12010);
    traceMixerRecord(h2mAllocateRecord);
    return true;
}

bool CrConConnPathAcmH2M8Bit::deallocate(CrConErrorC&) { return true; }

bool CrConConnPathAcmH2M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    char const* const operation = "connectSend";
    if (myTxConnected) return true;
    setPartnerType(CrAcsTypeConference);
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    const CrConChannelEndC end = h2mEnd();
    if (myAcmP == nullptr) {
        crAcmReport(20000, 3, 12020);
        return false;
    }
    if (!myAcmP->setAccess(result, myParty, connId, end, nullptr)) {
        noteFailed(operation, "acm setAccess failed");
        return false;
    }
    bool toReceive = false;
    if (!takeAccess(result, true, connId, toReceive, operation)) return false;
    if (ace()->isMuteActive())
        if (auto* conference = dynamic_cast<CrAcmConferenceC*>(myAcmP)) conference->setChannelMuted(myParty);
    if (!myAcmP->connect(result, myParty)) return dropSide(true, false, operation, "acm connect failed");
    if (toReceive) return connectSide(result, true, undefinedEnd(), nullptr);
    myTxConnected = true;
    return true;
}

bool CrConConnPathAcmH2M8Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (myRxConnected) return true;
    setPartnerType(CrAcsTypeConference);
    myConnectionP = connection;
    myConnectionId = connId;
    myRxActive = true;
    // The mixer reached the endpoint's slot at connectSend already.
    if (myAcmP == nullptr) noMixer("connectReceive", 12030);
    bool toTransmit = false;
    if (!takeAccess(result, false, connId, toTransmit, nullptr)) return false;
    if (toTransmit && !connectSide(result, false, undefinedEnd(), nullptr)) return false;
    if (ace()->isMuteActive()) removeAceWriteAccess(ace());
    return true;
}

void CrConConnPathAcmH2M8Bit::disconnectDirection(CrConErrorC& result, bool send, bool leave, char const* operation,
                                                  unsigned noMixerSecond)
{
    char const* const caller = "CrConConnPathAcmH2M8Bit::disconnectDirection";
    bool& connected = send ? myTxConnected : myRxConnected;
    bool& active = send ? myTxActive : myRxActive;
    if (connected) {
        if (leave) {
            leaveMixer(result, operation, send ? 12040 : 12050);
            if (myAcmP == nullptr && noMixerSecond != 0) noMixer(operation, 0, 2);
        }
        CrConErrorC own;
        CrAceC* endpoint = ace();
        if (ChkObjIfNeqNull(endpoint, caller, __LINE__) &&
            !(send ? endpoint->disconnectRxTs(own) : endpoint->disconnectTxTs(own)))
            result = own;
        connected = false;
    }
    // A side that was only requested, or muted, gives its access back too.
    if (!active) return;
    CrConErrorC scratch;
    if (CrAceC* endpoint = ace()) {
        if (send)
            endpoint->resetReadAccess(scratch, myConnectionId);
        else
            endpoint->resetWriteAccess(scratch, myConnectionId);
    }
    active = false;
}

void CrConConnPathAcmH2M8Bit::disconnectReceive(CrConErrorC& result)
{
    disconnectDirection(result, false, true, "disconnectReceive");
}

void CrConConnPathAcmH2M8Bit::disconnectSend(CrConErrorC& result)
{
    disconnectDirection(result, true, false, "disconnectSend");
}

bool CrConConnPathAcmH2M8Bit::muteInMixer(bool start, char const* operation)
{
    if (myAcmP == nullptr) {
        noMixer(operation, start ? 12060 : 12070);
        return false;
    }
    const bool done = start ? myAcmP->startMuteConnection(myParty, myConnectionId)
                            : myAcmP->stopMuteConnection(myParty, myConnectionId);
    if (!done) traceConError(start ? "Failed to start mute announcement" : "Failed to stop mute announcement");
    myRxConnected = !start;
    return done;
}

bool CrConConnPathAcmH2M8Bit::removeAceWriteAccess(CrAceC*)
{
    return muteInMixer(true, "removeAceWriteAccess");
}

bool CrConConnPathAcmH2M8Bit::restoreAceWriteAccess(CrAceC*)
{
    return muteInMixer(false, "restoreAceWriteAccess");
}

bool CrConConnPathAcmH2M8Bit::removeAceReadAccess(CrAceC* asking)
{
    if (asking == nullptr || asking != ace()) {
        traceConError("Path H2M8Bit removeAceReadAccess failed");
        return false;
    }
    myTxConnected = false;
    return true;
}

bool CrConConnPathAcmH2M8Bit::restoreAceReadAccess(CrAceC* asking)
{
    if (asking == nullptr || asking != ace()) return false;
    if (myTxConnected) return true;
    CrConErrorC scratch;
    return connectSend(scratch, myConnectionP, myConnectionId);
}

bool CrConConnPathAcmH2M8Bit::connectEndpointFirst(CrConErrorC& result, CrConConnectionC* connection,
                                                   unsigned connId, TwoWayS const& kind, bool takesAccess)
{
    char const* const operation = "connectTwoWay";
    if (myTxConnected && myRxConnected) return true;
    if (myAcmP == nullptr) {
        noMixer(operation, kind.noMixerPlace);
        return false;
    }
    setPartnerType(kind.partnerType);
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    myRxActive = true;
    CrAceC* endpoint = ace();
    bool toReceive = false;
    bool toTransmit = false;
    // A failure gives up both sides.
    auto drop = [this, operation, connId](char const* step, bool read, bool write) {
        if (step != nullptr) noteFailed(operation, step);
        if (read) giveBackAccess(true, connId);
        if (write) giveBackAccess(false, connId);
        myTxActive = false;
        myRxActive = false;
        setPartnerType(CrAcsTypeNone);
        return false;
    };
    if (takesAccess) {
        if (endpoint == nullptr || !endpoint->setReadAccess(result, connId, this, toReceive))
            return drop("ace setReadAccess failed", false, false);
        if (!endpoint->setWriteAccess(result, connId, this, toTransmit))
            return drop("ace setWriteAccess failed", true, false);
    }
    if (!joinMixer(result, operation, connId, h2mEnd(), endpoint)) return drop(nullptr, takesAccess, takesAccess);
    if (!toReceive || !toTransmit) return true;
    if (myParty == 0 && !endpoint->connectRxTs(result, undefinedEnd()))
        return drop("ace connectRxTs failed", true, true);
    if (!endpoint->connectTxTs(result, undefinedEnd())) {
        CrConErrorC scratch;
        if (myParty == 0) endpoint->disconnectRxTs(scratch);
        return drop("ace connectTxTs failed", true, true);
    }
    myTxConnected = true;
    myRxConnected = true;
    return true;
}
