#pragma once
// Endpoint of an IP party whose RTP or T.38 stream ends on a DSP of this
// node: the DSP converts between the stream and two H8M slots, one it reads
// (towards the IP party) and one it writes (from the IP party). Every change
// of a slot, a tone or a DTMF sign reconnects that DSP resource, and the
// RTP control process is told where the stream runs.

#include "CrAceC.h"
#include "CrIPInformationC.h"

#include "ArMedCodecType.h"

class CrAceIPMediaSwitchC : public CrAceC {
public:
    enum IPMediaStateEnu : unsigned {
        IPMediaConNoWay = 0,
        IPMediaConTxOnly = 1,
        IPMediaConRxOnly = 2,
        IPMediaConTwoWay = 3,
    };

    // The echo-canceller word of each partner type, passed with every RTP
    // connect and update.
    static const unsigned short RtpEchoSettingCtrlTable[19];

    CrAceIPMediaSwitchC(SmPortReferenceC const& port, unsigned channel);
    ~CrAceIPMediaSwitchC() override;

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
    void releaseBChannel() override;
    void setBChannel(unsigned bChannel) override;
    void display() const override;
    bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                           ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                           unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot) override;
    bool stopDtmfReceiver(CrConErrorC& result) override;
    bool configureIP(CrConErrorC& result, CrIPInformationC const& info) override;
    bool updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction) override;
    bool startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign) override;
    bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign) override;
    bool stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool t38FaxToneDetConnected() const override { return myFopConnected; }

    bool connectIpMedia(CrConErrorC& result, IPMediaStateEnu state);
    bool connectIpMediaTx(CrConErrorC& result, IPMediaStateEnu state, CrConTimeSlotC const& writeSlot);
    bool disconnectIpMedia();
    void sendIPMediaCtrlSwichingCommand(IPMediaStateEnu state);
    bool connectTxTimeslot(CrConErrorC& result, CrConTimeSlotC const& slot);

    IPMediaStateEnu getIpState() const { return myState; }
    CrIPInformationC const& getIpInfo() const { return myIpInfo; }

protected:
    // For the test doubles of the switching tests, which keep their own port.
    using CrAceC::CrAceC;

private:
    // What a side reads when it has nothing to hear, and where it writes
    // when it has no listener.
    static CrConTimeSlotC silence() { return CrConTimeSlotC(0, 3); }
    static CrConTimeSlotC nowhere() { return CrConTimeSlotC(5, 0); }
    static bool isT38(unsigned codec) { return codec == ArMedCodecType::T38; }

    unsigned short echoWord() const;
    // The slot the DSP writes into when the connection gave none.
    CrConTimeSlotC writeSlotOrFallback() const;
    CrConTimeSlotC readSlotOrSilence() const;
    // The RTP resource between the two slots; the DSP's place is kept.
    bool dspConnect(CrConTimeSlotC const& readSlot, CrConTimeSlotC const& writeSlot);
    bool allocateRtp(CrConErrorC& result);
    bool refuseUnspecified(CrConErrorC& result) const;
    bool failConnect(CrConErrorC& result);
    void connectFopDetector(CrConTimeSlotC const& readSlot, CrConTimeSlotC const& writeSlot);
    // The RTP resource reconnected for a tone on the read side; the write
    // side as the receiver or the connection has it.
    bool reconnectForTone(CrConTimeSlotC const& readSlot, bool& onWriteSlot);
    bool toneFailed(CrConErrorC& result, char const* text) const;
    bool dtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone, bool toNetwork, bool start);
    void releaseOwnDtmfSlot();
    // Trace records of IP details: the state records 16 to 19, the details
    // being taken over (20), the T.38 values (21).
    void detailsRecord(unsigned record, CrIPInformationC const& details) const;
    void stateRecord() const;
    void unsupportedNotes(CrIPInformationC const& details) const;
    void t38Record(CrIPInformationC const& details) const;
    void applyTelephoneEvents();
    bool failTimeslotState(unsigned operation) const;

    IPMediaStateEnu myState = IPMediaConNoWay;
    CrIPInformationC myIpInfo;
    CrDspResourceIdC myRtpResourceId;
    CrDspResourceIdC myFopResourceId;
    unsigned short myDspSlot = 0;
    unsigned char myDspId = 0;
    unsigned short myDspChannel = 0;
    bool myRtpConnected = false;
    bool myTxAccess = false;
    bool myRxAccess = false;
    bool myFopConnected = false;
    unsigned myResourceCodec = 0;
};
