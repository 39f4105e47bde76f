#include "CrAcmIntrusionC.h"

#include "CrDspInterfaceC.h"

CrAcmIntrusionC::CrAcmIntrusionC()
    : CrAcmPartyMixerC({"Intrusion", "intrusion", "", 3, connected, TraceIntrusion, CrToneIntrusion,
                        CrConErrorC::NoIntrusionResources, 20184, 20186, 20185, 20183})
{
}

CrAcmIntrusionC::~CrAcmIntrusionC() { endTone(); }

bool CrAcmIntrusionC::allocMixer() { return crdsp__interface().allocIntrusion(myResId); }

bool CrAcmIntrusionC::connectMixer()
{
    CrConChannelEndC const& intrudee = myParties.end(CrConIntrusionIntrudee);
    CrConChannelEndC const& intruder = myParties.end(CrConIntrusionIntruder);
    return crdsp__interface().connectIntrusion(myResId, intrudee.writeTimeSlot(), intrudee.readTimeSlot(),
                                  myParties.end(CrConIntrusionPeer).writeTimeSlot(), intruder.writeTimeSlot(),
                                  intruder.readTimeSlot(), mySilentIntrusion);
}

bool CrAcmIntrusionC::mixerTone(CrConTimeSlotC const& slot) { return crdsp__interface().intrusionTone(myResId, slot); }

bool CrAcmIntrusionC::mixerToneOff() { return crdsp__interface().intrusionDisconnectTone(myResId); }

bool CrAcmIntrusionC::disconnectMixer() { return crdsp__interface().disconnectIntrusion(myResId); }

bool CrAcmIntrusionC::mute(unsigned char party, bool on)
{
    trace(on ? TraceStartMute : TraceStopMute);
    if (party < myParties.size()) {
        CrConChannelEndC const& end = myParties.end(party);
        if (on ? crdsp__interface().muteParty(myResId, end.writeTimeSlot(), end.readTimeSlot())
               : crdsp__interface().unmuteParty(myResId, end.writeTimeSlot(), end.readTimeSlot()))
            return true;
    }
    note(on ? "Failed to start mute from Intrusion ACM" : "Failed to stop mute from Intrusion ACM");
    return false;
}

bool CrAcmIntrusionC::startMuteConnection(unsigned char party, unsigned) { return mute(party, true); }

bool CrAcmIntrusionC::stopMuteConnection(unsigned char party, unsigned) { return mute(party, false); }

CrAceC* CrAcmIntrusionC::getAcePointer(CrConConnIntrusionPartyEnum party)
{
    return party < myParties.size() ? myParties.ace(party) : nullptr;
}
