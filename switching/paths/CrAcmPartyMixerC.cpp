#include "CrAcmPartyMixerC.h"

#include "CrAceC.h"
#include "CrDspInterfaceC.h"

namespace {

const unsigned short mixerNoResource = 20179;

}  // namespace

CrAcmPartyMixerC::CrAcmPartyMixerC(KindS const& kind) : myKind(kind), myParties(kind.parties) { setOwnerConnId(0); }

CrAcmPartyMixerC::~CrAcmPartyMixerC() = default;

void CrAcmPartyMixerC::endTone()
{
    // A connected DSP mixer is left to the paths' disconnects.
    CrConErrorC scratch;
    if (toneActive()) stopTone(scratch);
}

std::string CrAcmPartyMixerC::text(char const* operation, std::string const& what) const
{
    return std::string(myKind.lead) + "Failed to " + operation + " " + myKind.name + " ACM, " + what;
}

bool CrAcmPartyMixerC::setAccess(CrConErrorC& result, unsigned char party, unsigned connId,
                                 CrConChannelEndC const& end, CrAceC* ace)
{
    trace(TraceSetAccess, end.readTimeSlot(), end.writeTimeSlot());
    if (party >= myKind.parties) return fail(result, text("set access for", "Invalid channel"), CrConErrorC::InternalError, connId);
    if (ownedByOther(connId)) return fail(result, text("set access for", "Invalid ConnId"), CrConErrorC::InternalError, connId);
    setOwnerConnId(connId);
    myParties.set(party, end);
    myParties.setAce(party, ace);
    return true;
}

bool CrAcmPartyMixerC::resetAccess(CrConErrorC& result, unsigned char, unsigned connId)
{
    return resetAccess(result, connId);
}

bool CrAcmPartyMixerC::resetAccess(CrConErrorC& result, unsigned connId)
{
    trace(TraceResetAccess);
    if (connActive()) {
        if (ownerConnId() != connId) return fail(result, text("reset access for", "Invalid ConnId"), CrConErrorC::InternalError, connId);
        if (!disconnect(result)) {
            note(text("reset access for", "Could not disconnect ACM"));
            result.setConnId(connId);
            return false;
        }
    }
    myParties.resetAll();
    setOwnerConnId(0);
    return true;
}

bool CrAcmPartyMixerC::connect(CrConErrorC& result, unsigned char)
{
    trace(myKind.traceKind);
    if (connActive())
        return fail(result, cracm__format(text("connect", "already connected, State %d").c_str(), int(connState())),
                    CrConErrorC::InternalError, ownerConnId());
    if (myParties.count() < myKind.parties) return true;
    if (!allocMixer())
        return fail(result, text("connect", "Could not allocate DSP resources"), myKind.allocError, ownerConnId());
    if (!connectMixer()) {
        crAcmReport(myKind.connectReport, 0);
        fail(result, text("connect", "Could not connect DSP resources"), CrConErrorC::InternalError, ownerConnId());
        crdsp__interface().deallocResource(myResId);
        return false;
    }
    if (!silent()) {
        // The peer hears position 0 directly, not through the mixer.
        CrConTimeSlotC slot = myParties.end(0).writeTimeSlot();
        if (CrAceC* peer = myParties.ace(1)) peer->setRxTs(slot);
        if (!startTone(result, myKind.tone)) {
            note(text("connect", std::string("Could not start ") + myKind.lower + " tone"));
            result.setConnId(ownerConnId());
            crdsp__interface().deallocResource(myResId);
            return false;
        }
    }
    setConnState(myKind.state);
    return true;
}

bool CrAcmPartyMixerC::removeParty(CrConErrorC& result, unsigned char party)
{
    trace(myKind.traceKind);
    if (!connActive()) return true;
    if (connState() != myKind.state)
        return fail(result, text("remove party from", std::string(myKind.name) + " not connected"), CrConErrorC::InternalError,
                    ownerConnId());
    if (myParties.count() < 2)
        return fail(result,
                    cracm__format(text("remove party from", std::string("Invalid ") + myKind.name + " size, size %d").c_str(),
                                  myParties.count()),
                    CrConErrorC::InternalError, ownerConnId());
    if (party < myParties.count() && myParties.aceKept(party)) return true;
    return fail(result, text("remove party from", "Invalid party"), CrConErrorC::InternalError, ownerConnId());
}

bool CrAcmPartyMixerC::disconnect(CrConErrorC& result)
{
    trace(TraceDisconnect);
    if (connState() != myKind.state)
        return fail(result, text("disconnect", std::string(myKind.lower) + " not connected"), CrConErrorC::InternalError, ownerConnId());
    if (!silent() && !stopTone(result)) {
        note(text("disconnect", std::string("could not stop ") + myKind.lower + " tone"));
        result.setConnId(ownerConnId());
        return false;
    }
    if (!myResId.isValid()) {
        crAcmReport(mixerNoResource, 0);
        return fail(result, text("disconnect", "Invalid DSP resource"), CrConErrorC::InternalError, ownerConnId());
    }
    if (!disconnectMixer()) {
        crAcmReport(myKind.disconnectReport, 0);
        return fail(result, text("disconnect", "could not disconnect DSP resource"), CrConErrorC::InternalError, ownerConnId());
    }
    if (!crdsp__interface().deallocResource(myResId)) {
        crAcmReport(myKind.releaseReport, 0);
        return fail(result, text("disconnect", "could not deallocate DSP resource"), CrConErrorC::InternalError, ownerConnId());
    }
    setConnState(0);
    return true;
}

bool CrAcmPartyMixerC::toneRequest(CrConErrorC& result, CrConTimeSlotC const& slot, char const* operation)
{
    if (mixerTone(slot)) return true;
    crAcmReport(myKind.toneReport, 0);
    return fail(result, text(operation, std::string("could not connect DSP ") + myKind.lower + " tone"), CrConErrorC::InternalError,
                ownerConnId());
}

bool CrAcmPartyMixerC::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    trace(TraceConnectTone, slot, CrConTimeSlotC());
    return toneRequest(result, slot, "connect tone for");
}

bool CrAcmPartyMixerC::changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    trace(TraceChangeTone, slot, CrConTimeSlotC());
    return toneRequest(result, slot, "change tone for");
}

bool CrAcmPartyMixerC::disconnectTone(CrConErrorC& result)
{
    trace(TraceDisconnectTone);
    if (mixerToneOff()) return true;
    crAcmReport(myKind.toneReport, 0);
    return fail(result, text("disconnect tone for", std::string("could not disconnect DSP ") + myKind.lower + " tone"),
                CrConErrorC::InternalError, ownerConnId());
}
