#include "CrAcmCallWaitingC.h"

#include "CrDspInterfaceC.h"

CrAcmCallWaitingC::CrAcmCallWaitingC()
    : CrAcmPartyMixerC({"CallWaiting", "callwaiting", " ", 2, connected, TraceCallWaiting, CrToneCallWaiting,
                        CrConErrorC::NoCallWaitingResources, 20183, 20182, 20181, 20183})
{
}

CrAcmCallWaitingC::~CrAcmCallWaitingC() { endTone(); }

bool CrAcmCallWaitingC::allocMixer() { return crdsp__interface().allocCallWaiting(myResId); }

bool CrAcmCallWaitingC::connectMixer()
{
    return crdsp__interface().connectCallWaiting(myResId, myParties.end(1).writeTimeSlot(), myParties.end(0).readTimeSlot());
}

bool CrAcmCallWaitingC::mixerTone(CrConTimeSlotC const& slot) { return crdsp__interface().callWaitingTone(myResId, slot); }

bool CrAcmCallWaitingC::mixerToneOff() { return crdsp__interface().callWaitingDisconnectTone(myResId); }

bool CrAcmCallWaitingC::disconnectMixer() { return crdsp__interface().disconnectCallWaiting(myResId); }
