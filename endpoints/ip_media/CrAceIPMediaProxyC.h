#pragma once
// Endpoint of an IP party whose RTP stream runs through the media proxy
// "ralo" instead of a DSP. It owns no DSP resource and no time slot: its
// media side is one endpoint of the proxy, named by this endpoint's port
// reference and channel, opened one direction at a time.

#include "ArMedCryptoEntry.h"
#include "CrAceC.h"
#include "CrIPInformationC.h"
#include "RaloSignals.h"

#include <string>

class CrAceIPMediaProxyC : public CrAceC {
public:
    enum RaloStateEnu : unsigned { NoWay = 0, TxOnly = 1, RxOnly = 2, TwoWay = 3 };

    CrAceIPMediaProxyC(SmPortReferenceC const& port, unsigned channel);
    ~CrAceIPMediaProxyC() override;

    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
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
    bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome) override;

    // Opens the directions the held details call for, once; later calls
    // only record the state.
    bool connectIpMedia(CrConErrorC& result, RaloStateEnu state);
    // Closes both directions, opened or not.
    bool disconnectIpMedia();
    // Records the state and traces it with the held details.
    void traceIpMediaInfo(RaloStateEnu state);

private:
    static ArMedCryptoEntry cryptoEntry(std::string const& text);
    // Of a key only its length is ever shown.
    static unsigned keyLength(ArMedCryptoEntry const& entry);
    // The state record of these details: the values, and the two keys'
    // lengths as texts.
    void ipInfoRecord(unsigned record, CrIPInformationC const& info) const;
    // The notes of a configure request: VAD, CNG, RTCP and the MKIs.
    void noteMediaSettings(CrIPInformationC const& info) const;
    // Takes the held details' telephone events into the base.
    void takeTelephoneEvents();
    void sendIpOpen(RaloMinorEnu minor, char const* name, std::string const& crypto) const;
    void sendIpClose(RaloMinorEnu minor, char const* name, char const* succeeded) const;
    void refuseBChannel(unsigned record, char const* text) const;
    void tsRecord(unsigned record, CrConTimeSlotC const& slot) const;

    RaloStateEnu myState = NoWay;
    CrIPInformationC myIpInfo;
    bool myConnected = false;
    bool myRxAccess = false;
};
