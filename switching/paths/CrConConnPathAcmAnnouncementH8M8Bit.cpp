#include "CrConConnPathAcmAnnouncementH8M8Bit.h"

#include "CrAcmC.h"
#include "CrConChannelC.h"
#include "CrConErrorC.h"

namespace {

char const* const receiveCaller = "CrConConnPathAcmAnnouncementH8M8Bit::disconnectReceive";
char const* const sendCaller = "CrConConnPathAcmAnnouncementH8M8Bit::disconnectSend";
const unsigned announcementAllocateRecord = 6;

}  // namespace

CrConConnPathAcmAnnouncementH8M8Bit::CrConConnPathAcmAnnouncementH8M8Bit(unsigned connId, unsigned char party,
                                                                         CrAcmC* acm, CrAceC* ace)
    : CrConConnPathAcmC("AcmAnnouncementH8M8Bit", "AnnouncementH8M8Bit", "AnnouncementH8M8Bit", connId, party, acm,
                        ace)
{
}

bool CrConConnPathAcmAnnouncementH8M8Bit::allocate(CrConErrorC& result)
{
    traceMixerRecord(announcementAllocateRecord);
    CrAceC* endpoint = ace();
    unsigned char highway = 255;
    unsigned char slot = 255;
    if (endpoint != nullptr && endpoint->getH8MHighwayTimeslot(highway, slot)) {
        // A fixed transmit slot (external music) is both ends' slot.
        if (myChannelP == nullptr) myChannelP = new CrConChannelC();
        const CrConTimeSlotC fixed(highway, slot);
        if (myChannelP->set(myConnectionId, fixed, fixed)) return true;
        traceConError("Failed to set the channel to a fixed timeslot");
        result.setConnId(myConnectionId);
        return false;
    }
    return allocateChannel(result);
}

bool CrConConnPathAcmAnnouncementH8M8Bit::deallocate(CrConErrorC&)
{
    handOverH8mTxTimeslotFromPathToRightEnd();
    deleteChannel();
    return true;
}

bool CrConConnPathAcmAnnouncementH8M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection,
                                                      unsigned connId)
{
    char const* const operation = "connectSend";
    if (myTxConnected) return true;
    myConnectionP = connection;
    myConnectionId = connId;
    myTxActive = true;
    if (myAcmP == nullptr) {
        noMixer(operation, 0);
        return false;
    }
    // The announcer's slot reaches a listener through setRxTs, not through
    // a connect of the endpoint.
    CrAceC* endpoint = ace();
    if (!myAcmP->setAccess(result, myParty, connId, CrConChannelEndC(connId, CrConTimeSlotC(), CrConTimeSlotC()),
                           endpoint)) {
        noteFailed(operation, "acm setAccess failed");
        return false;
    }
    bool toReceive = false;
    if (!takeAccess(result, true, connId, toReceive, operation)) return false;
    if (!toReceive) return true;
    if (!myAcmP->connect(result, myParty)) return dropSide(true, false, operation, "acm connect failed");
    myTxConnected = true;
    return true;
}

bool CrConConnPathAcmAnnouncementH8M8Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection,
                                                         unsigned connId)
{
    char const* const operation = "connectReceive";
    if (!channelDefined()) return false;
    if (myRxConnected) return true;
    myConnectionP = connection;
    myConnectionId = connId;
    myRxActive = true;
    if (myAcmP == nullptr) {
        noMixer(operation, 0);
        return false;
    }
    if (!joinMixer(result, operation, connId, rightEnd(), nullptr, "set access failed", "connectfailed")) return false;
    bool toTransmit = false;
    if (!takeAccess(result, false, connId, toTransmit, operation)) return false;
    if (!toTransmit) return true;
    handOverH8mTxTimeslotFromRightEndToPath();
    return connectSide(result, false, rightEnd(), operation, [this] { handOverH8mTxTimeslotFromPathToRightEnd(); });
}

void CrConConnPathAcmAnnouncementH8M8Bit::disconnectReceive(CrConErrorC& result)
{
    char const* const operation = "disconnectReceive";
    if (myRxConnected) {
        leaveMixer(result, operation, 0);
        if (ChkObjIfNeqNull(ace(), receiveCaller, 7277)) {
            handOverH8mTxTimeslotFromPathToRightEnd();
            endpointStep(result, &CrAceC::disconnectTxTs, receiveCaller, 7277, operation, "ace disconnectTxTs failed");
        }
        myRxConnected = false;
    }
    if (myRxActive) {
        CrConErrorC scratch;
        if (ChkObjIfNeqNull(ace(), receiveCaller, 7289)) ace()->resetWriteAccess(scratch, myConnectionId);
        myRxActive = false;
    }
}

void CrConConnPathAcmAnnouncementH8M8Bit::disconnectSend(CrConErrorC& result)
{
    char const* const operation = "disconnectSend";
    if (myTxConnected) {
        leaveMixer(result, operation, 7323);
        endpointStep(result, &CrAceC::disconnectRxTs, sendCaller, 7326, operation, "ace disconnectRxTs failed");
        myTxConnected = false;
    }
    if (myTxActive) {
        CrConErrorC scratch;
        if (ChkObjIfNeqNull(ace(), sendCaller, 7337)) ace()->resetReadAccess(scratch, myConnectionId);
        myTxActive = false;
    }
}

CrConChannelEndC CrConConnPathAcmAnnouncementH8M8Bit::restoredReadEnd() const
{
    if (myParty == 0 || !myRxTimeslot.isDefined()) return rightEnd();
    return CrConChannelEndC(myConnectionId, myRxTimeslot, CrConTimeSlotC());
}
