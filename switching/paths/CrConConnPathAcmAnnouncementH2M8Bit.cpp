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
    bool& connected = send ? myTxConnected : myRxConnected;
    bool& active = send ? myTxActive : myRxActive;
    if (connected) return true;
    myConnectionP = connection;
    myConnectionId = connId;
    active = true;
    if (myAcmP == nullptr) {
        noMixer(operation, send ? 12310 : 12320);
        return false;
    }
    auto drop = [this, operation, &active](char const* step) {
        noteFailed(operation, step);
        active = false;
        setPartnerType(CrAcsTypeNone);
        return false;
    };
    CrAceC* endpoint = ace();
    if (!myAcmP->setAccess(result, myParty, connId, h2mEnd(), endpoint)) return drop("acm setAccess failed");
    if (!myAcmP->connect(result, myParty)) return drop("acm connect failed");
    bool toConnect = false;
    if (send) {
        if (endpoint == nullptr || !endpoint->setReadAccess(result, connId, this, toConnect))
            return drop("ace setReadAccess failed");
    } else if (endpoint == nullptr || !endpoint->setWriteAccess(result, connId, this, toConnect)) {
        return drop("ace setWriteAccess failed");
    }
    if (!toConnect) return true;
    if (!(send ? endpoint->connectRxTs(result, undefinedEnd()) : endpoint->connectTxTs(result, undefinedEnd()))) {
        CrConErrorC scratch;
        if (send)
            endpoint->resetReadAccess(scratch, connId);
        else
            endpoint->resetWriteAccess(scratch, connId);
        return drop(send ? "ace connectRxTs failed" : "ace connectTxTs failed");
    }
    connected = true;
    return true;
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
