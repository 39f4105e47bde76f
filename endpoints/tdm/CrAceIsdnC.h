#pragma once
// Endpoint of an ISDN, IP interface or primary-rate port channel: the base
// endpoint with MF tones played into the port and an MF receiver listening
// to it.

#include "CrAceC.h"
#include "SmCountryEnum.h"

class CrAceIsdnC : public CrAceC {
public:
    CrAceIsdnC(SmPortReferenceC const& port, unsigned channel, SmCountryEnum const& country);
    ~CrAceIsdnC() override;

    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool startMfTone(CrConErrorC& result, SwitchStartMfToneRec* request) override;
    bool stopMfTone(CrConErrorC& result) override;
    bool startMfReceiver(CrConErrorC& result, SwitchStartMfToneReceiverRec* request) override;
    bool stopMfReceiver(CrConErrorC& result) override;

protected:
    // For the test doubles of the switching tests, which keep their own port.
    using CrAceC::CrAceC;

private:
    // The MF generator given back; false when the DSP manager refused.
    bool releaseGenerator();

    CrDspResourceIdC myMfToneGen;
    CrDspResourceIdC myMfToneDet;
};
