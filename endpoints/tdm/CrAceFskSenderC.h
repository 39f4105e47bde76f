#pragma once
// Endpoint of an FSK sender port: it sends FSK messages into the transmit
// direction of its connection and confirms each sent message (0x6C31) to
// the process that asked. Receiving, tones, DTMF and mute are refused.

#include "CrAceC.h"

class CrAceFskSenderC : public CrAceC {
public:
    CrAceFskSenderC(SmPortReferenceC const& port, unsigned bChannel);
    ~CrAceFskSenderC() override;

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectRxTs(CrConErrorC& result) override;
    bool startMute(CrConErrorC& result) override;
    bool stopMute(CrConErrorC& result) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                           ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                           unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot) override;
    bool stopDtmfReceiver(CrConErrorC& result) override;
    bool allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request) override;

    // The DSP reported the message sent. Virtual so that the switching
    // tests' logging stand-in can answer it.
    virtual bool treatFskMsgSent(CrConErrorC& result, bool sentOk);

protected:
    // For stand-ins that make no port calls.
    using CrAceC::CrAceC;

private:
    bool refuse(CrConErrorC& result, char const* text, unsigned p1 = 0, unsigned p2 = 0) const;

    unsigned myReplyProcess = 0;
    unsigned myRequestReference = 0;
};
