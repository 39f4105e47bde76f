#include "CrAcmConferenceC.h"

#include "CrDspInterfaceC.h"

namespace {

const unsigned short releaseFailed = 20176;
const unsigned short disconnectFailed = 20177;
const unsigned short requestFailed = 20178;
const unsigned short noResource = 20179;

const CrConErrorC::SwitchingError noResources = CrConErrorC::NoConferenceResources;

}  // namespace

CrAcmConferenceC::CrAcmConferenceC() { setOwnerConnId(0); }

CrAcmConferenceC::~CrAcmConferenceC()
{
    CrConErrorC scratch;
    if (connActive()) disconnect(scratch);
    if (toneActive()) stopTone(scratch);
}

bool CrAcmConferenceC::setAccess(CrConErrorC& result, unsigned char party, unsigned connId,
                                 CrConChannelEndC const& end, CrAceC*)
{
    trace(TraceSetAccess, end.readTimeSlot(), end.writeTimeSlot());
    if (party >= maxParties) return fail(result, " Failed to set access for Conference ACM, Invalid channel", CrConErrorC::InternalError, connId);
    if (ownedByOther(connId))
        return fail(result, " Failed to set access for Conference ACM, Invalid ConnId", CrConErrorC::InternalError, connId);
    setOwnerConnId(connId);
    myParties.set(party, end);
    return true;
}

bool CrAcmConferenceC::resetAccess(CrConErrorC& result, unsigned char party, unsigned connId)
{
    trace(TraceResetAccess);
    if (ownerConnId() != connId)
        return fail(result, " Failed to reset access for Conference ACM, Invalid ConnId", CrConErrorC::InternalError, connId);
    if (party < maxParties) myParties.reset(party);
    return true;
}

bool CrAcmConferenceC::resetAccess(CrConErrorC& result, unsigned connId)
{
    trace(TraceResetAccess);
    if (ownerConnId() != connId)
        return fail(result, " Failed to reset access for Conference ACM, Invalid ConnId", CrConErrorC::InternalError, connId);
    if (connActive() && !disconnect(result)) {
        note(" Failed to reset access for Conference ACM, Could not disconnect ACM");
        result.setConnId(connId);
        return false;
    }
    myParties.resetAll();
    setOwnerConnId(0);
    return true;
}

bool CrAcmConferenceC::connect(CrConErrorC& result, unsigned char party)
{
    trace(TraceConference);
    if (connActive()) {
        if (addParty(result, party)) return true;
        return fail(result, cracm__format(" Failed to connect Conference ACM, already connected, State %d", int(connState())),
                    CrConErrorC::InternalError, ownerConnId());
    }
    if (myParties.count() < 2) return true;
    if (!crdsp__interface().allocConference(myConferenceResId))
        return fail(result, " Failed to connect Conference ACM, Could not allocate DSP resources", noResources,
                    ownerConnId());
    CrConChannelEndC const& first = myParties.end(0);
    CrConChannelEndC const& second = myParties.end(1);
    if (!crdsp__interface().connectConference(myConferenceResId, first.writeTimeSlot(), first.readTimeSlot(), second.writeTimeSlot(),
                                 second.readTimeSlot())) {
        crAcmReport(requestFailed, 0);
        fail(result, " Failed to connect Conference ACM, Could not connect DSP resources", CrConErrorC::InternalError, ownerConnId());
        crdsp__interface().deallocResource(myConferenceResId);
        return false;
    }
    muteIfFlagged(0);
    muteIfFlagged(1);
    setConnState(connected);
    return true;
}

void CrAcmConferenceC::muteIfFlagged(unsigned char party)
{
    if (myMuted[party] != 1) return;
    CrConChannelEndC const& end = myParties.end(party);
    crdsp__interface().muteParty(myConferenceResId, end.writeTimeSlot(), end.readTimeSlot());
}

bool CrAcmConferenceC::addParty(CrConErrorC& result, unsigned char party)
{
    trace(TraceConference);
    if (connState() != connected)
        return fail(result, " Failed to add party to Conference ACM, conference not connected", CrConErrorC::InternalError, ownerConnId());
    if (myParties.count() == 0 || myParties.count() > maxParties)
        return fail(result,
                    cracm__format(" Failed to add party to Conference ACM, Invalid conference size, size %d",
                                  myParties.count()),
                    CrConErrorC::InternalError, ownerConnId());
    if (party >= maxParties)
        return fail(result, cracm__format(" Failed to add party to Conference ACM, Invalid channel, channel %d", party),
                    CrConErrorC::InternalError, ownerConnId());
    if (!myConferenceResId.isValid()) {
        crAcmReport(noResource, 0);
        return fail(result, " Failed to add party to Conference ACM, Invalid DSP resource", CrConErrorC::InternalError, ownerConnId());
    }
    CrConChannelEndC const& end = myParties.end(party);
    if (!crdsp__interface().addToConference(myConferenceResId, end.writeTimeSlot(), end.readTimeSlot())) {
        crAcmReport(requestFailed, 0);
        return fail(result, " Failed to add party to Conference ACM, Could not add to DSP conference", noResources,
                    ownerConnId());
    }
    muteIfFlagged(party);
    return true;
}

bool CrAcmConferenceC::removeParty(CrConErrorC& result, unsigned char party)
{
    trace(TraceConference);
    if (!connActive() && !myConferenceResId.isValid()) return true;
    if (connState() != connected)
        return fail(result, " Failed to remove party from Conference ACM, conference not connected", CrConErrorC::InternalError,
                    ownerConnId());
    if (!myConferenceResId.isValid()) {
        crAcmReport(noResource, 0);
        return fail(result, " Failed to remove party from Conference ACM, Invalid DSP resource", CrConErrorC::InternalError,
                    ownerConnId());
    }
    if (myParties.count() <= 2) {
        // A conference of two ends as a whole; the other party leaves
        // with its path.
        disconnect(result);
        return true;
    }
    if (party >= maxParties)
        return fail(result,
                    cracm__format(" Failed to remove party from Conference ACM, Invalid channel, channel %d", party),
                    CrConErrorC::InternalError, ownerConnId());
    CrConChannelEndC const& end = myParties.end(party);
    if (crdsp__interface().removeFromConference(myConferenceResId, end.writeTimeSlot(), end.readTimeSlot())) return true;
    crAcmReport(requestFailed, party, myParties.count());
    return fail(result, " Failed to remove party from Conference ACM, Could not remove from DSP conference", CrConErrorC::InternalError,
                ownerConnId());
}

bool CrAcmConferenceC::disconnect(CrConErrorC& result)
{
    trace(TraceDisconnect);
    if (connState() != connected)
        return fail(result, " Failed to disconnect Conference ACM, conference not connected", CrConErrorC::InternalError, ownerConnId());
    if (!stopTone(result)) {
        note(" Failed to disconnect Conference ACM, could not stop conference tone");
        result.setConnId(ownerConnId());
        return false;
    }
    if (!myConferenceResId.isValid()) {
        crAcmReport(noResource, 0);
        return fail(result, " Failed to disconnect Conference ACM, Invalid DSP resource", CrConErrorC::InternalError, ownerConnId());
    }
    if (!crdsp__interface().disconnectConference(myConferenceResId)) {
        crAcmReport(disconnectFailed, 0);
        return fail(result, " Failed to disconnect Conference ACM, could not disconnect DSP resource", CrConErrorC::InternalError,
                    ownerConnId());
    }
    if (!crdsp__interface().deallocResource(myConferenceResId)) {
        crAcmReport(releaseFailed, 0);
        return fail(result, " Failed to disconnect Conference ACM, could not deallocate DSP resource", CrConErrorC::InternalError,
                    ownerConnId());
    }
    setConnState(0);
    return true;
}

bool CrAcmConferenceC::startTone(CrConErrorC& result)
{
    if (CrAcsC::startTone(result, CrToneConference)) return true;
    note(" Failed to connect Conference ACM, Could not start conference tone");
    result.setConnId(ownerConnId());
    crdsp__interface().deallocResource(myConferenceResId);
    return false;
}

bool CrAcmConferenceC::toneRequest(CrConErrorC& result, CrConTimeSlotC const& slot, char const* failed)
{
    if (crdsp__interface().conferenceTone(myConferenceResId, slot)) return true;
    crAcmReport(requestFailed, 0);
    return fail(result, failed, CrConErrorC::InternalError, ownerConnId());
}

bool CrAcmConferenceC::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    trace(TraceConnectTone, slot, CrConTimeSlotC());
    return toneRequest(result, slot,
                       " Failed to connect tone for Conference ACM, could not connect DSP conference tone");
}

bool CrAcmConferenceC::changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    trace(TraceChangeTone, slot, CrConTimeSlotC());
    return toneRequest(result, slot, " Failed to change tone for Conference ACM, could not connect DSP conference tone");
}

bool CrAcmConferenceC::disconnectTone(CrConErrorC& result)
{
    trace(TraceDisconnectTone);
    if (crdsp__interface().conferenceDisconnectTone(myConferenceResId)) return true;
    crAcmReport(requestFailed, 0);
    return fail(result, " Failed to disconnect tone for Conference ACM, could not disconnect DSP conference tone",
                CrConErrorC::InternalError, ownerConnId());
}

bool CrAcmConferenceC::startMuteConnection(unsigned char party, unsigned)
{
    trace(TraceStartMute);
    if (party >= maxParties) return false;
    CrConChannelEndC const& end = myParties.end(party);
    if (crdsp__interface().muteParty(myConferenceResId, end.writeTimeSlot(), end.readTimeSlot())) return true;
    note(" Failed to startmute from Conference ACM, could not mute DSP conference");
    return false;
}

bool CrAcmConferenceC::stopMuteConnection(unsigned char party, unsigned)
{
    trace(TraceStopMute);
    if (party >= maxParties) return false;
    CrConChannelEndC const& end = myParties.end(party);
    if (crdsp__interface().unmuteParty(myConferenceResId, end.writeTimeSlot(), end.readTimeSlot())) return true;
    note(" Failed to stopmute from Conference ACM, could not unmute DSP conference");
    return false;
}

void CrAcmConferenceC::setChannelMuted(unsigned char party)
{
    if (party < maxParties) myMuted[party] = 1;
}
