#pragma once
// The mixer of an intrusion: the intruder (position 2) joins the intrudee
// (position 0) and the peer (position 1), marked by the intrusion tone;
// a silent intruder only listens.

#include "CrAcmPartyMixerC.h"

class CrAcmIntrusionC : public CrAcmPartyMixerC {
public:
    static const unsigned connected = 7;

    CrAcmIntrusionC();
    ~CrAcmIntrusionC() override;

    CrAcsTypeEnum getAcsType() const override
    {
        return mySilentIntrusion ? CrAcsTypeSilentIntrusion : CrAcsTypeIntrusion;
    }
    bool startMuteConnection(unsigned char party, unsigned connId) override;
    bool stopMuteConnection(unsigned char party, unsigned connId) override;
    CrAceC* getAcePointer(CrConConnIntrusionPartyEnum party) override;

    void setSilentIntrusion(bool silent) { mySilentIntrusion = silent; }

private:
    bool allocMixer() override;
    bool connectMixer() override;
    bool mixerTone(CrConTimeSlotC const& slot) override;
    bool mixerToneOff() override;
    bool disconnectMixer() override;
    bool silent() const override { return mySilentIntrusion; }
    bool mute(unsigned char party, bool on);

    bool mySilentIntrusion = false;
};
