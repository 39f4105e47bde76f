#include "CrConConnPathAcmAnnouncementH2M8Bit.h"

#include "CrAcmC.h"
#include "CrConErrorC.h"

CrConConnPathAcmAnnouncementH2M8Bit::CrConConnPathAcmAnnouncementH2M8Bit(unsigned connId, unsigned char party,
                                                                         CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmH2M8Bit("AcmAnnouncementH2M8Bit", "AnnouncementH2M8Bit", "AnnouncementH2M8Bit", connId, party, acm, ace)
{
}

bool CrConConnPathAcmAnnouncementH2M8Bit::joinDirection(CrConErrorC& result, CrConConnectionC* connection,
                                                        unsigned connId, bool send)
{
    char const* const operation = send ? "connectSend" : "connectReceive";
    if (send ? myTxConnected : myRxConnected) return true;
    myConnectionP = connection;
    myConnectionId = connId;
    (send ? myTxActive : myRxActive) = true;
    if (myAcmP == nullptr) {
        noMixer(operation, send ? 12310 : 12320);
        return false;
    }
    if (!joinMixer(result, operation, connId, h2mEnd(), ace())) return dropSide(send, false, nullptr, nullptr);
    bool toConnect = false;
    if (!takeAccess(result, send, connId, toConnect, operation)) return false;
    return !toConnect || connectSide(result, send, undefinedEnd(), operation);
}

bool CrConConnPathAcmAnnouncementH2M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection,
                                                      unsigned connId)
{
    return joinDirection(result, connection, connId, true);
}

bool CrConConnPathAcmAnnouncementH2M8Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection,
                                                         unsigned connId)
{
    return joinDirection(result, connection, connId, false);
}

void CrConConnPathAcmAnnouncementH2M8Bit::disconnect(CrConErrorC& result)
{
    // The announcer only transmits, a listener only receives.
    if (myParty == 0)
        disconnectReceive(result);
    else
        disconnectSend(result);
}

void CrConConnPathAcmAnnouncementH2M8Bit::disconnectReceive(CrConErrorC& result)
{
    disconnectDirection(result, false, true, "disconnectReceive");
}

void CrConConnPathAcmAnnouncementH2M8Bit::disconnectSend(CrConErrorC& result)
{
    disconnectDirection(result, true, true, "disconnectSend");
}

bool CrConConnPathAcmAnnouncementH2M8Bit::removeAceWriteAccess(CrAceC* asking)
{
    return myParty == 0 && CrConConnPathAcmH2M8Bit::removeAceWriteAccess(asking);
}

bool CrConConnPathAcmAnnouncementH2M8Bit::restoreAceWriteAccess(CrAceC* asking)
{
    return myParty == 0 && CrConConnPathAcmH2M8Bit::restoreAceWriteAccess(asking);
}

bool CrConConnPathAcmAnnouncementH2M8Bit::removeAceReadAccess(CrAceC*) { return false; }

bool CrConConnPathAcmAnnouncementH2M8Bit::restoreAceReadAccess(CrAceC*) { return false; }
