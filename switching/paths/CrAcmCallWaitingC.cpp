#include "CrAcmCallWaitingC.h"

#include "CrDspInterfaceC.h"

namespace {

CrDspInterfaceC& dsp() { return *CrDspInterfaceC::getInstance(); }

}  // namespace

CrAcmCallWaitingC::CrAcmCallWaitingC()
    : CrAcmPartyMixerC({"CallWaiting", "callwaiting", " ", 2, connected, TraceCallWaiting, CrToneCallWaiting,
                        CrConErrorC::NoCallWaitingResources, 20183, 20182, 20181, 20183})
{
}

CrAcmCallWaitingC::~CrAcmCallWaitingC() { endTone(); }

bool CrAcmCallWaitingC::allocMixer() { return dsp().allocCallWaiting(myResId); }

bool CrAcmCallWaitingC::connectMixer()
{
    return dsp().connectCallWaiting(myResId, myParties.end(1).writeTimeSlot(), myParties.end(0).readTimeSlot());
}

bool CrAcmCallWaitingC::mixerTone(CrConTimeSlotC const& slot) { return dsp().callWaitingTone(myResId, slot); }

bool CrAcmCallWaitingC::mixerToneOff() { return dsp().callWaitingDisconnectTone(myResId); }

bool CrAcmCallWaitingC::disconnectMixer() { return dsp().disconnectCallWaiting(myResId); }
