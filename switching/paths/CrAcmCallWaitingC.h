#pragma once
// The mixer of a call-waiting connection: the called party (position 0)
// hears the call-waiting tone over the peer's voice; the peer (position 1)
// hears the called party directly.

#include "CrAcmPartyMixerC.h"

class CrAcmCallWaitingC : public CrAcmPartyMixerC {
public:
    static const unsigned connected = 6;

    CrAcmCallWaitingC();
    ~CrAcmCallWaitingC() override;

    CrAcsTypeEnum getAcsType() const override { return CrAcsTypeCallWaiting; }

private:
    bool allocMixer() override;
    bool connectMixer() override;
    bool mixerTone(CrConTimeSlotC const& slot) override;
    bool mixerToneOff() override;
    bool disconnectMixer() override;
};
