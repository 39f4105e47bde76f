#pragma once
// The mixer of a conference: up to six parties on one DSP conference,
// taken when the second party is connected, grown party by party and
// released when it falls back to two. The conference tone is mixed in.

#include "CrAcmC.h"
#include "CrAcmPartiesC.h"
#include "CrDspResourceIdC.h"

class CrAcmConferenceC : public CrAcmC {
public:
    static const unsigned char maxParties = 6;
    static const unsigned connected = 5;

    CrAcmConferenceC();
    ~CrAcmConferenceC() override;

    CrAcsTypeEnum getAcsType() const override { return CrAcsTypeConference; }
    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    bool setAccess(CrConErrorC& result, unsigned char party, unsigned connId, CrConChannelEndC const& end,
                   CrAceC* ace) override;
    bool resetAccess(CrConErrorC& result, unsigned char party, unsigned connId) override;
    bool resetAccess(CrConErrorC& result, unsigned connId) override;
    bool connect(CrConErrorC& result, unsigned char party) override;
    bool removeParty(CrConErrorC& result, unsigned char party) override;
    bool startMuteConnection(unsigned char party, unsigned connId) override;
    bool stopMuteConnection(unsigned char party, unsigned connId) override;
    // The party is muted whenever it is (re)connected to the DSP conference.
    virtual void setChannelMuted(unsigned char party);

    bool addParty(CrConErrorC& result, unsigned char party);
    bool disconnect(CrConErrorC& result);
    using CrAcsC::startTone;
    // The conference tone.
    bool startTone(CrConErrorC& result);

    unsigned char numOfParties() const { return myParties.count(); }

private:
    bool toneRequest(CrConErrorC& result, CrConTimeSlotC const& slot, char const* failed);
    void muteIfFlagged(unsigned char party);

    CrAcmPartiesC myParties{maxParties};
    CrDspResourceIdC myConferenceResId;
    unsigned char myMuted[maxParties] = {};
};
