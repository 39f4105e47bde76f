#include "CrAcmAnnouncementC.h"

#include "CrAceC.h"

namespace {

const unsigned short noChannel = 20179;
char const* const invalidConnId = "Failed to reset access for Announcement ACM, Invalid ConnId";

}  // namespace

CrAcmAnnouncementC::CrAcmAnnouncementC() { setOwnerConnId(0); }

CrAcmAnnouncementC::~CrAcmAnnouncementC()
{
    myParties.resetAll();
    setOwnerConnId(0);
}

bool CrAcmAnnouncementC::setAccess(CrConErrorC& result, unsigned char party, unsigned connId,
                                   CrConChannelEndC const& end, CrAceC* ace)
{
    trace(TraceSetAccess, end.readTimeSlot(), end.writeTimeSlot());
    if (ownedByOther(connId))
        return fail(result, "Failed to set access for Announcement ACM, Invalid ConnId", CrConErrorC::InternalError, connId);
    if (party >= maxParties || (!myParties.end(party).isDefined() && myParties.count() >= maxParties))
        return fail(result, "Failed to add party to Announcement ACM, max. number of parties exceeded", CrConErrorC::InternalError,
                    connId);
    setOwnerConnId(connId);
    myParties.set(party, end);
    myParties.setAce(party, ace);
    return true;
}

bool CrAcmAnnouncementC::resetAccess(CrConErrorC& result, unsigned char party, unsigned connId)
{
    trace(TraceResetAccess);
    if (ownerConnId() != connId) return fail(result, invalidConnId, CrConErrorC::InternalError, connId);
    if (party < maxParties) myParties.reset(party);
    return true;
}

bool CrAcmAnnouncementC::resetAccess(CrConErrorC& result, unsigned connId)
{
    trace(TraceResetAccess);
    if (ownerConnId() != connId) return fail(result, invalidConnId, CrConErrorC::InternalError, connId);
    myParties.resetAll();
    setOwnerConnId(0);
    return true;
}

bool CrAcmAnnouncementC::feed(unsigned char party)
{
    CrAceC* listener = myParties.ace(party);
    if (listener == nullptr) return false;
    CrConTimeSlotC slot = myParties.end(0).writeTimeSlot();
    listener->setRxTs(slot);
    return true;
}

bool CrAcmAnnouncementC::connect(CrConErrorC& result, unsigned char party)
{
    trace(TraceAnnouncement);
    if (!myParties.end(0).isDefined()) {
        crAcmReport(noChannel, party);
        return fail(result, "Failed to connect to Announcement ACM, invalid announcer channel", CrConErrorC::InternalError,
                    ownerConnId());
    }
    if (party == 0) return true;
    if (party >= maxParties || !myParties.end(party).isDefined()) {
        crAcmReport(noChannel, party);
        return fail(result, "Failed to connect to Announcement ACM, invalid announced channel", CrConErrorC::InternalError,
                    ownerConnId());
    }
    // A listener whose endpoint is gone has nothing to feed.
    feed(party);
    return true;
}

bool CrAcmAnnouncementC::addParty(CrConErrorC& result, unsigned char party)
{
    trace(TraceAnnouncement);
    if (party < maxParties && feed(party)) return true;
    return fail(result,
                cracm__format("Failed to add party to Announcement ACM, Party not found, size %d", myParties.count()),
                CrConErrorC::InternalError, ownerConnId());
}

bool CrAcmAnnouncementC::removeParty(CrConErrorC& result, unsigned char)
{
    trace(TraceDisconnect);
    if (myParties.count() > 0) return true;
    return fail(result,
                cracm__format("Failed to remove party from Announcement ACM, Invalid announcement size, size %d",
                              myParties.count()),
                CrConErrorC::InternalError, ownerConnId());
}

bool CrAcmAnnouncementC::disconnect(CrConErrorC&, unsigned char)
{
    trace(TraceDisconnect);
    return true;
}

bool CrAcmAnnouncementC::connectTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    note("Failed to connect tone for Announcement ACM, not supported");
    result.setError(CrConErrorC::NotAllowedForConnType);
    return false;
}

bool CrAcmAnnouncementC::changeTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    note("Failed to change tone for Announcement ACM, not supported");
    result.setError(CrConErrorC::NotAllowedForConnType);
    return false;
}

bool CrAcmAnnouncementC::disconnectTone(CrConErrorC& result)
{
    note("Failed to disconnect tone for Announcement ACM, not supported");
    result.setError(CrConErrorC::NotAllowedForConnType);
    return false;
}

bool CrAcmAnnouncementC::muteListeners(unsigned char party, unsigned connId, bool on)
{
    trace(on ? TraceStartMute : TraceStopMute);
    if (party != 0) {
        note(cracm__format("Failed to mute announcement, invalid channel %d", party));
        return false;
    }
    if (ownedByOther(connId)) {
        note("Failed to mute announcement, invalid access owner");
        return false;
    }
    // No listener is fed through a DSP resource: nothing to switch.
    return true;
}

bool CrAcmAnnouncementC::startMuteConnection(unsigned char party, unsigned connId)
{
    return muteListeners(party, connId, true);
}

bool CrAcmAnnouncementC::stopMuteConnection(unsigned char party, unsigned connId)
{
    return muteListeners(party, connId, false);
}
