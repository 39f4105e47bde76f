// The call-waiting and intrusion paths.

#include "CrConConnPathAcmIntrusionH8M8Bit.h"

#include "CrAcmC.h"
#include "CrConErrorC.h"

CrConConnPathAcmCallWaitingH8M8Bit::CrConConnPathAcmCallWaitingH8M8Bit(unsigned connId, unsigned char party,
                                                                       CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmCallWaitingH8M8Bit(connId, party, acm, ace, "CallWaitingH8M8Bit")
{
}

CrConConnPathAcmCallWaitingH8M8Bit::CrConConnPathAcmCallWaitingH8M8Bit(unsigned connId, unsigned char party,
                                                                       CrAcmC* acm, CrAceC* ace,
                                                                       char const* noteName)
    : CrConConnPathAcmH8M8Bit(connId, party, acm, ace, noteName)
{
}

bool CrConConnPathAcmCallWaitingH8M8Bit::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection,
                                                       unsigned connId)
{
    if (!channelDefined()) return false;
    return connectEndpointFirst(result, connection, connId, {CrAcsTypeCallWaiting, 10346, 0, 1, true});
}

bool CrConConnPathAcmCallWaitingH8M8Bit::connectEndpointFirst(CrConErrorC& result, CrConConnectionC* connection,
                                                              unsigned connId, EndpointFirstS const& kind)
{
    char const* const operation = "connectTwoWay";
    if (myTxConnected && myRxConnected) return true;
    setPartnerType(kind.partnerType);
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    myRxActive = true;
    bool toReceive = false;
    bool toTransmit = false;
    CrAceC* endpoint = ace();
    const bool takesAccess = myAcmP != nullptr ? !silentIntruder() : kind.noMixerStopPlace == 0;
    if (myAcmP == nullptr) noMixer(operation, kind.noMixerPlace);
    if (takesAccess) {
        if (endpoint == nullptr || !endpoint->setReadAccess(result, connId, this, toReceive)) {
            if (kind.accessNotes) noteFailed(operation, "ace setReadAccess failed");
            myTxActive = false;
            setPartnerType(CrAcsTypeNone);
            return false;
        }
        if (!endpoint->setWriteAccess(result, connId, this, toTransmit)) {
            if (kind.accessNotes) noteFailed(operation, "ace setWriteAccess failed");
            myRxActive = false;
            setPartnerType(CrAcsTypeNone);
            return false;
        }
    }
    if (myAcmP != nullptr) {
        // The endpoint's accesses stay taken when the mixer refuses.
        if (!joinMixer(result, operation, connId, endpoint)) return false;
    } else if (kind.noMixerStopPlace != 0) {
        noMixer(operation, kind.noMixerStopPlace, 2);
        return false;
    }
    if (toReceive) {
        if (myParty != kind.directParty && !endpoint->connectRxTs(result, rightEnd()))
            return dropRead(operation, "ace connectRxTs failed");
        myTxConnected = true;
    }
    if (toTransmit) {
        if (!endpoint->connectTxTs(result, rightEnd())) return dropWrite(operation, "ace connectTxTs failed");
        myRxConnected = true;
    }
    return true;
}

CrConConnPathAcmIntrusionH8M8Bit::CrConConnPathAcmIntrusionH8M8Bit(unsigned connId, unsigned char party,
                                                                   CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmCallWaitingH8M8Bit(connId, party, acm, ace, "IntrusionH8M8Bit")
{
}

bool CrConConnPathAcmIntrusionH8M8Bit::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection,
                                                     unsigned connId)
{
    if (!channelDefined()) return false;
    return connectEndpointFirst(result, connection, connId, {CrAcsTypeIntrusion, 10467, 10482, 1, false});
}

bool CrConConnPathAcmIntrusionH8M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection,
                                                   unsigned connId)
{
    char const* const operation = "connectSend";
    if (myTxConnected) return true;
    setPartnerType(CrAcsTypeIntrusion);
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    bool toReceive = false;
    CrAceC* endpoint = ace();
    if (myAcmP != nullptr) {
        if (!silentIntruder() && (endpoint == nullptr || !endpoint->setReadAccess(result, connId, this, toReceive))) {
            myTxActive = false;
            setPartnerType(CrAcsTypeNone);
            return false;
        }
        if (!joinMixer(result, operation, connId, endpoint)) return false;
    } else {
        noMixer(operation, 10578);
    }
    if (toReceive) {
        if (myParty != 1 && !endpoint->connectRxTs(result, rightEnd()))
            return dropRead(operation, "ace connectRxTs failed");
        myTxConnected = true;
    }
    return true;
}

void CrConConnPathAcmIntrusionH8M8Bit::setConChannel(CrConChannelC* channel)
{
    myChannelP = channel;
    myOwnChannel = false;
}
