#pragma once
// Endpoint of a DECT handset's speech channel, made for the virtual port
// reference 4094. Its real B channel (a channel of a base-station port) is
// assigned afterwards and moves during a handover. It keeps the connection
// state and the access rights and hands every slot to its DECT driver.
// Connection state 4: the receive side hears a tone slot.

#include "CrAceC.h"
#include "SmCountryEnum.h"

class CrAceDectDrvC;

class CrAceDectC : public CrAceC {
public:
    static constexpr unsigned StateTone = 4;

    CrAceDectC(SmPortReferenceC const& port, unsigned channel, SmCountryEnum country);
    ~CrAceDectC() override;

    bool unlink(CrConErrorC& result) override;
    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) override;
    bool setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) override;
    void resetReadAccess(CrConErrorC& result, unsigned connId) override;
    void resetWriteAccess(CrConErrorC& result, unsigned connId) override;
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectTxTs(CrConErrorC& result) override;
    bool disconnectRxTs(CrConErrorC& result) override;
    void setPartnerType(CrAcsTypeEnum type) override;
    void display() const override;
    bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                           ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                           unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot) override;
    bool stopDtmfReceiver(CrConErrorC& result) override;
    void treatDecodedDtmfSign(DspToneDecodedRec* event) override;
    bool changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const& slot) override;
    bool startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool getRecordingTimeslots(CrConTimeSlotC& rx, CrConTimeSlotC& tx) override;

    // B channel info 0 assign, 1 assign second, 2 switch, 3 deassign, 4
    // deassign second. A deassign that leaves no link deletes the endpoint:
    // the caller must not use it afterwards.
    bool setBChannelInfo(CrBChanInfoEnum info, SmPortReferenceC const& port, unsigned short channel);
    bool assignBChannel(SmPortReferenceC const& port, unsigned short channel);
    bool assign2ndBChannel(SmPortReferenceC const& port, unsigned short channel);
    bool switchBChannel();
    bool deassignBChannel();
    bool deassign2ndBChannel();
    // The mute timer expired.
    bool dectMute();

    CrAceDectDrvC const* driver() const { return myDriver; }

private:
    static constexpr CrConErrorC::TerminalTypeEnum TerminalDect = CrConErrorC::TerminalTypeEnum(6);

    // Connect and disconnect of one side: the state moves, the driver acts,
    // a failure puts the old state back.
    bool connectSide(CrConErrorC& result, CrConTimeSlotC const& slot, bool transmit);
    bool disconnectSide(CrConErrorC& result, bool transmit);
    bool failed(CrConErrorC& result, char const* text) const;
    bool wrongState(unsigned third) const;
    void dtmfFailed(CrConErrorC& result, CrConDtmfEnum& outcome, char const* text,
                    CrConErrorC::SwitchingError error) const;
    // A second sign is refused; then the generator is taken.
    bool refuseSecondSign(CrConErrorC& result, CrConDtmfEnum& outcome) const;
    bool takeSignGenerator(CrConErrorC& result, CrConDtmfEnum& outcome);
    bool releaseSignGenerator(CrConErrorC& result, CrConDtmfEnum& outcome);
    void giveSendingBack();
    void traceBChannel(unsigned record, unsigned info, SmPortReferenceC const& port, unsigned channel) const;

    CrAceDectDrvC* myDriver = nullptr;
    bool myReadAccess = false;
    bool myWriteAccess = false;
    CrConTimeSlotC myDtmfReceiveTs;
    CrConTimeSlotC mySavedPcmSendTs;
};
