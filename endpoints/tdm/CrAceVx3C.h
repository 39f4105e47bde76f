#pragma once
// Endpoint of a VX3 port: Fladix, DECT synchronisation and ZUTE. Its tones
// always sound at attenuation 0.

#include "CrAceC.h"
#include "SmCountryEnum.h"

class CrAceVx3C : public CrAceC {
public:
    CrAceVx3C(SmPortReferenceC const& port, unsigned channel, SmCountryEnum const& country, bool dectSync,
              bool dectSync2);
    ~CrAceVx3C() override;

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;

protected:
    using CrAceC::CrAceC;
};
