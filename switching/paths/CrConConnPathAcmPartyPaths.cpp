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
    char const* const noted = kind.accessNotes ? operation : nullptr;
    if (takesAccess) {
        if (!takeAccess(result, true, connId, toReceive, noted)) return false;
        if (!takeAccess(result, false, connId, toTransmit, noted)) return false;
    }
    if (myAcmP != nullptr) {
        // The endpoint's accesses stay taken when the mixer refuses.
        if (!joinMixer(result, operation, connId, rightEnd(), endpoint)) return false;
    } else if (kind.noMixerStopPlace != 0) {
        noMixer(operation, kind.noMixerStopPlace, 2);
        return false;
    }
    if (toReceive) {
        if (myParty == kind.directParty)
            myTxConnected = true;
        else if (!connectSide(result, true, rightEnd(), operation))
            return false;
    }
    if (toTransmit && !connectSide(result, false, rightEnd(), operation)) return false;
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
    if (myAcmP != nullptr) {
        if (!silentIntruder() && !takeAccess(result, true, connId, toReceive, nullptr)) return false;
        if (!joinMixer(result, operation, connId, rightEnd(), ace())) return false;
    } else {
        noMixer(operation, 10578);
    }
    if (toReceive) {
        if (myParty == 1)
            myTxConnected = true;
        else if (!connectSide(result, true, rightEnd(), operation))
            return false;
    }
    return true;
}

void CrConConnPathAcmIntrusionH8M8Bit::setConChannel(CrConChannelC* channel)
{
    myChannelP = channel;
    myOwnChannel = false;
}
