#pragma once
// Endpoint of an IP phone or SIP party. Its media never touch a slot of its
// own: an attached RTP endpoint (not owned) carries them and gets every
// media operation, or the phone talks RTP with its peer and is only told
// what to do, by commands to "agAllProc" for phones of the system's own
// protocol. Runs only on the switching process's thread.

#include "CrAceC.h"
#include "CrIPInformationC.h"
#include "SmCountryEnum.h"

class CrAceIpPhoneC : public CrAceC {
public:
    enum VoIPStateEnu : unsigned { NoWay = 0, TxOnly = 1, RxOnly = 2, TwoWay = 3 };

    CrAceIpPhoneC(SmPortReferenceC const& port, unsigned channel, CrAceProtocolEnum protocol,
                  SmCountryEnum const& country);
    ~CrAceIpPhoneC() override;

    virtual CrAceC* getRtpAce() const { return myRtpAce; }
    virtual bool hasRtpAce() const { return myRtpAce != nullptr; }
    virtual SmPortReferenceC getRtpPortRef() const { return myRtpPortRef; }
    virtual unsigned getRtpBChannel() const { return myRtpChannel; }
    // A given endpoint gets the phone as its peer.
    virtual void setRtpAce(CrAceC* rtpAce, SmPortReferenceC const& portRef, unsigned channel);
    virtual void setIpPhoneIpInfo(CrIPInformationC const& info) { myIpInfo = info; }
    virtual bool rfc2833Supported() const;

    bool sendSwitchingCmd(VoIPStateEnu state);
    bool sendPlayDTMFCmd(unsigned char sign) const;
    bool sendPlayToneCmd(CrToneEnum tone, bool flag) const;
    bool sendStopToneCmd() const;
    bool sendDefineToneCmd(unsigned short length, unsigned char const* bytes) const;

    bool startTone(CrConErrorC& result, CrToneEnum tone) override;
    bool stopTone(CrConErrorC& result) override;
    bool connectTone(CrConErrorC&, CrConTimeSlotC const&, crDspAttenuationEnum) override { return true; }
    bool changeTone(CrConErrorC&, CrConTimeSlotC const&, crDspAttenuationEnum) override { return true; }
    bool disconnectTone(CrConErrorC&) override { return true; }
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool handOverOwnWriteTimeslot(CrConTimeSlotC& slot) override;
    bool setOwnWriteTimeslot(CrConTimeSlotC const& slot) override;
    bool isTxDirectionInUse() const override;
    bool setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) override;
    bool setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) override;
    void resetReadAccess(CrConErrorC& result, unsigned connId) override;
    void resetWriteAccess(CrConErrorC& result, unsigned connId) override;
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectTxTs(CrConErrorC& result) override;
    bool disconnectRxTs(CrConErrorC& result) override;
    bool disconnectTwoWay(CrConErrorC& result) override;
    bool setRxTs(CrConTimeSlotC& slot) override;
    bool startMute(CrConErrorC& result) override;
    bool stopMute(CrConErrorC& result) override;
    void setPartnerType(CrAcsTypeEnum type) override;
    void display() const override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                           ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                           unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot) override;
    bool stopDtmfReceiver(CrConErrorC& result) override;
    bool changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const& slot) override;
    void treatDecodedDtmfSign(DspToneDecodedRec* event) override;
    bool configureIP(CrConErrorC& result, CrIPInformationC const& info) override;
    bool updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction) override;
    bool setConnectionType(CrConErrorC& result, ConnectionEnum type) override;
    bool startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign) override;
    bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign) override;
    bool stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool t38FaxToneDetConnected() const override;
    void resetPeerAceP() override;
    bool getRecordingTimeslots(CrConTimeSlotC& rx, CrConTimeSlotC& tx) override;
    bool getToneConnected() override;

    VoIPStateEnu getVoipState() const { return myVoipState; }
    unsigned char getCurrentTone() const { return myCurrentTone; }

protected:
    // For the test doubles of the switching tests, which keep their own port.
    using CrAceC::CrAceC;

private:
    // Commands go to the phone only for the own protocol and off a satellite.
    bool commandsGo() const;
    void stopAnyTone();
    void stopActiveDtmf();
    void detailsRecord(unsigned record, CrIPInformationC const& details) const;
    bool failState(unsigned operation) const;

    CrIPInformationC myIpInfo;
    CrAceC* myRtpAce = nullptr;
    SmPortReferenceC myRtpPortRef = SmPortReferenceC(0);
    unsigned myRtpChannel = 0;
    unsigned char myCurrentTone = 0;
    VoIPStateEnu myVoipState = NoWay;
    bool myVoipStateKnown = false;
    CrAceProtocolEnum myProtocol = CrAceProtocolEnum(0);
};
