#pragma once
// Endpoint of an external music source, permanently on H8M highway 0, slot
// 0: a connection takes the music from there, so nothing is switched. It
// only sends; receiving, tones and DTMF are refused.

#include "CrAceC.h"

class CrAceMusicC : public CrAceC {
public:
    CrAceMusicC(SmPortReferenceC const& port, unsigned bChannel);
    ~CrAceMusicC() override;

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    bool getH8MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectTxTs(CrConErrorC& result) override;
    bool disconnectRxTs(CrConErrorC& result) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome) override;

    virtual int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot);
    virtual bool disconnect(CrConErrorC& result);
    virtual bool connectTwoWay(CrConErrorC& result);
    using CrAceC::connectTwoWay;
    using CrAceC::getH2MHighwayTimeslot;

protected:
    // For stand-ins that make no port calls.
    using CrAceC::CrAceC;
};
