#include "CrAcmIntrusionC.h"

#include "CrDspInterfaceC.h"

namespace {

CrDspInterfaceC& dsp() { return *CrDspInterfaceC::getInstance(); }

}  // namespace

CrAcmIntrusionC::CrAcmIntrusionC()
    : CrAcmPartyMixerC({"Intrusion", "intrusion", "", 3, connected, TraceIntrusion, CrToneIntrusion,
                        CrConErrorC::NoIntrusionResources, 20184, 20186, 20185, 20183})
{
}

CrAcmIntrusionC::~CrAcmIntrusionC() { endTone(); }

bool CrAcmIntrusionC::allocMixer() { return dsp().allocIntrusion(myResId); }

bool CrAcmIntrusionC::connectMixer()
{
    CrConChannelEndC const& intrudee = myParties.end(CrConIntrusionIntrudee);
    CrConChannelEndC const& intruder = myParties.end(CrConIntrusionIntruder);
    return dsp().connectIntrusion(myResId, intrudee.writeTimeSlot(), intrudee.readTimeSlot(),
                                  myParties.end(CrConIntrusionPeer).writeTimeSlot(), intruder.writeTimeSlot(),
                                  intruder.readTimeSlot(), mySilentIntrusion);
}

bool CrAcmIntrusionC::mixerTone(CrConTimeSlotC const& slot) { return dsp().intrusionTone(myResId, slot); }

bool CrAcmIntrusionC::mixerToneOff() { return dsp().intrusionDisconnectTone(myResId); }

bool CrAcmIntrusionC::disconnectMixer() { return dsp().disconnectIntrusion(myResId); }

bool CrAcmIntrusionC::mute(unsigned char party, bool on)
{
    trace(on ? TraceStartMute : TraceStopMute);
    if (party < myParties.size()) {
        CrConChannelEndC const& end = myParties.end(party);
        if (on ? dsp().muteParty(myResId, end.writeTimeSlot(), end.readTimeSlot())
               : dsp().unmuteParty(myResId, end.writeTimeSlot(), end.readTimeSlot()))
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
