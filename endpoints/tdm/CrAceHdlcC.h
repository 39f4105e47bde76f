#pragma once
// Endpoint of an HDLC terminal-adapter channel: a connection only records
// the slots its path gives; tones and DTMF are refused.

#include "CrAceC.h"

class CrAceHdlcC : public CrAceC {
public:
    CrAceHdlcC(SmPortReferenceC const& port, unsigned bChannel);
    ~CrAceHdlcC() override;

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectTwoWay(CrConErrorC& result) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome) override;

protected:
    // For stand-ins that make no port calls.
    using CrAceC::CrAceC;
};
