// The call-waiting and intrusion paths over H2M slots.

#include "CrConConnPathAcmCallWaitingH2M8Bit.h"
#include "CrConConnPathAcmIntrusionH2M8Bit.h"

#include "CrAcmC.h"
#include "CrConErrorC.h"

CrConConnPathAcmCallWaitingH2M8Bit::CrConConnPathAcmCallWaitingH2M8Bit(unsigned connId, unsigned char party,
                                                                       CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmH2M8Bit("AcmH2M8Bit", "H2M8Bit", "CallWaitingH2M8Bit", connId, party, acm, ace)
{
}

bool CrConConnPathAcmCallWaitingH2M8Bit::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection,
                                                       unsigned connId)
{
    return connectEndpointFirst(result, connection, connId, {CrAcsTypeCallWaiting, 12110}, true);
}

void CrConConnPathAcmCallWaitingH2M8Bit::disconnectReceive(CrConErrorC& result)
{
    disconnectDirection(result, false, true, "disconnectReceive");
}

void CrConConnPathAcmCallWaitingH2M8Bit::disconnectSend(CrConErrorC& result)
{
    disconnectDirection(result, true, true, "disconnectSend");
}

CrConConnPathAcmIntrusionH2M8Bit::CrConConnPathAcmIntrusionH2M8Bit(unsigned connId, unsigned char party,
                                                                   CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmH2M8Bit("AcmH2M8Bit", "H2M8Bit", "IntrusionH2M8Bit", connId, party, acm, ace)
{
}

bool CrConConnPathAcmIntrusionH2M8Bit::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection,
                                                     unsigned connId)
{
    const bool silent = myAcmP != nullptr && myAcmP->getAcsType() == CrAcsTypeSilentIntrusion;
    return connectEndpointFirst(result, connection, connId, {CrAcsTypeIntrusion, 12210}, !silent || myParty == 2);
}

void CrConConnPathAcmIntrusionH2M8Bit::disconnectReceive(CrConErrorC& result)
{
    disconnectDirection(result, false, true, "disconnectReceive", 2);
}

void CrConConnPathAcmIntrusionH2M8Bit::disconnectSend(CrConErrorC& result)
{
    // Its mixer notes name the whole disconnect.
    if (myTxConnected && myAcmP == nullptr) {
        noMixer("disconnectSend", 12220);
        noMixer("disconnectSend", 0, 2);
    }
    disconnectDirection(result, true, myAcmP != nullptr, "disconnect");
}

bool CrConConnPathAcmIntrusionH2M8Bit::getPeerH2MHwTs(CrAceC* asking, unsigned char& highway, unsigned char& slot)
{
    highway = 255;
    slot = 255;
    if (myAcmP == nullptr) {
        noMixer("getPeerH2MHwTs", 12230);
        return false;
    }
    CrAceC* intrudee = myAcmP->getAcePointer(CrConIntrusionIntrudee);
    CrAceC* peer = myAcmP->getAcePointer(CrConIntrusionPeer);
    CrAceC* other = nullptr;
    if (asking != nullptr && asking == intrudee) other = peer;
    if (asking != nullptr && asking == peer) other = intrudee;
    if (other == nullptr) return false;
    other->getH2MHighwayTimeslot(highway, slot);
    return true;
}
