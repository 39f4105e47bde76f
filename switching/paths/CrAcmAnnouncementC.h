#pragma once
// The mixer of an announcement: one announcer (position 0) heard by up to
// 60 listeners. No mixing resource: each listener's endpoint receives the
// announcer's transmit slot directly, so mute and unmute, after their
// checks, have nothing on the DSP to switch.

#include "CrAcmC.h"
#include "CrAcmPartiesC.h"

class CrAcmAnnouncementC : public CrAcmC {
public:
    static const unsigned char maxParties = 61;

    CrAcmAnnouncementC();
    ~CrAcmAnnouncementC() override;

    CrAcsTypeEnum getAcsType() const override { return CrAcsTypeAnnouncement; }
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

    bool addParty(CrConErrorC& result, unsigned char party);
    bool disconnect(CrConErrorC& result, unsigned char party);

    unsigned char numOfParties() const { return myParties.count(); }

private:
    bool feed(unsigned char party);
    bool muteListeners(unsigned char party, unsigned connId, bool on);

    CrAcmPartiesC myParties{maxParties};
};
