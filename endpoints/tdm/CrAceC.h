#pragma once
// The endpoint of one port and channel (an ACE): its place on the H2M and
// H8M highways, its DSP functions, and the operations the switching side
// calls on every endpoint kind. Runs only on the switching process's thread.

#include "CrAcsC.h"
#include "CrAceEnums.h"

#include "ArMedDirectionEnu.h"
#include "ArSigSwitchProcessIdEnu.h"
#include "ConnectionEnum.h"
#include "CrConTimeSlotC.h"
#include "CrDspResourceIdC.h"
#include "HdPrtPortNrC.h"
#include "SmPortReferenceC.h"

#include <functional>

class CrAceDtmfJobC;
class CrConChannelEndC;
class CrConConnPathC;
class CrIPInformationC;
class MyAceResourcesC;
enum CrDspFskHookStateEnum : unsigned;
struct SigRec;
struct DspToneDecodedRec;
struct DspRFC4733EventRec;
struct SwitchDtmfRec;
struct SwitchDtmfTmoRec;
struct SwitchYagRFC4733DetectionRec;
struct SwitchFskDemodulatorRec;
struct SwitchFskModulatorRec;
struct SwitchDualToneAlertSigRec;
struct SwitchCongestionToneDetRec;
struct SwitchDualToneReceiverRec;
struct SwitchStartMfToneRec;
struct SwitchStartMfToneReceiverRec;

class CrAceC : public CrAcsC {
public:
    struct CallRecorderDataRec {
        CrDspResourceIdC recorder;
    };

    // Where decoded digits go.
    struct DtmfReceiverRequestRec {
        ArSigSwitchProcessIdEnu replyProcess = static_cast<ArSigSwitchProcessIdEnu>(2);
        SmPortReferenceC replyPortRef = SmPortReferenceC(0);
        unsigned replyChannel = 0xFFFFFFFF;
        unsigned replyProcessId = 0;
        bool robust = false;
        bool detectionFlag = false;
        CrDspResourceIdC receiver;
    };

    static constexpr unsigned char Undefined = 255;

    CrAcsTypeEnum getAcsType() const override;
    ~CrAceC() override;
    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;

    // Registers (value given) or drops (null) a pointer variable that the
    // endpoint clears when it goes; at most three.
    virtual void classCrAceCstore(CrAceC** address, CrAceC* value);
    virtual int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const;
    virtual bool getH8MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const;
    virtual bool handOverOwnWriteTimeslot(CrConTimeSlotC& slot);
    virtual bool setOwnWriteTimeslot(CrConTimeSlotC const& slot);
    virtual bool isTxDirectionInUse() const;

    // Access and connect protocol of the paths.
    virtual bool setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect);
    virtual bool setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect);
    virtual void resetReadAccess(CrConErrorC& result, unsigned connId);
    virtual void resetWriteAccess(CrConErrorC& result, unsigned connId);
    virtual bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end);
    virtual bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end);
    virtual bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end);
    virtual bool disconnectTxTs(CrConErrorC& result);
    virtual bool disconnectRxTs(CrConErrorC& result);
    virtual bool disconnectTwoWay(CrConErrorC& result);
    virtual bool startMute(CrConErrorC& result);
    virtual bool stopMute(CrConErrorC& result);

    virtual void releaseBChannel();
    virtual void setBChannel(unsigned bChannel);
    virtual unsigned getBChannel() const;
    virtual void setPartnerType(CrAcsTypeEnum type);
    // The endpoint's dump lines to the switch monitor.
    virtual void display() const;

    // DTMF signs and receivers.
    virtual bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone);
    virtual bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome);
    virtual bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                                   ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                                   unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot);
    virtual bool stopDtmfReceiver(CrConErrorC& result);
    virtual void sendAsciiSignToCaller(char kind, unsigned char sign);
    virtual void treatDecodedDtmfSign(DspToneDecodedRec* event);
    virtual void treatDetectedRFC4733Event(DspRFC4733EventRec* event);
    virtual void treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const* event);
    // The process that gets the digits of a receiver for reply process 1.
    void setDtmfReplyProcessId(unsigned processId) { myDtmfReceiverRequest.replyProcessId = processId; }

    virtual bool allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec* request);
    virtual bool allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request);
    virtual bool dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec* request);
    virtual bool allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec* request);
    virtual bool allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec* request);
    virtual bool changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const& slot);
    virtual bool startRecording(CrConErrorC& result, SigRec* request);
    virtual bool stopRecording(CrConErrorC& result);
    virtual bool startMfTone(CrConErrorC& result, SwitchStartMfToneRec* request);
    virtual bool stopMfTone(CrConErrorC& result);
    virtual bool startMfReceiver(CrConErrorC& result, SwitchStartMfToneReceiverRec* request);
    virtual bool stopMfReceiver(CrConErrorC& result);
    virtual bool configureIP(CrConErrorC& result, CrIPInformationC const& info);
    virtual bool updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction);
    virtual void conferenceWithAnalogSubOrTwoTrunks(bool first, bool second);
    virtual bool setConnectionType(CrConErrorC& result, ConnectionEnum type);
    virtual ConnectionEnum getConnectionType() const;
    virtual bool setRxTs(CrConTimeSlotC& slot);
    virtual bool startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign);
    virtual bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign);
    virtual bool stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome);
    virtual bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome);
    virtual void removeIPMediaAce();
    virtual bool t38FaxToneDetConnected() const;
    virtual bool isMuteActive() const;
    virtual void restoreAceAnalogConnectionState();
    virtual void setPeerAceP(CrAceC* peer);
    virtual void resetPeerAceP();
    virtual CrAceC* getPeerAceP();
    virtual MyAceResourcesC* getResourceP();
    virtual bool getRecordingTimeslots(CrConTimeSlotC& rx, CrConTimeSlotC& tx);
    virtual bool getToneConnected();
    virtual bool restartDtmfReceiver();
    virtual bool startDialToneDetector(CrConErrorC& result, unsigned short param, unsigned ownerProcess,
                                       bool useOwnWriteSlot);
    virtual void stopDialToneDetector();
    virtual bool allocTxDtmfResources(CrConErrorC& result);
    virtual void deallocTxDtmfResources();
    virtual bool startTxDtmfSign(CrConErrorC& result, crDspToneEnum sign, crDspAttenuationEnum attenuation);
    virtual void stopTxDtmfSign();
    virtual bool startFskDemodulator(CrConErrorC& result, unsigned ownerProcess, CrDspFskHookStateEnum hookState,
                                     bool useOwnWriteSlot);
    virtual bool stopFskDemodulator(CrConErrorC& result);
    virtual bool startFskModulatorRx(CrConErrorC& result, SwitchFskModulatorRec* request);
    virtual bool startFskModulatorTx(CrConErrorC& result, SwitchFskModulatorRec* request);
    virtual bool stopFskModulator(CrConErrorC& result);
    virtual bool startDualToneAlertSigGen(CrConErrorC& result);
    virtual bool stopDualToneAlertSigGen(CrConErrorC& result);
    virtual bool startCongestionToneDetector(CrConErrorC& result, bool busyTone, bool highLevel,
                                             bool useOwnWriteSlot);
    virtual bool stopCongestionToneDetector(CrConErrorC& result);
    virtual bool startDualToneReceiver(CrConErrorC& result, unsigned ownerProcess, bool useOwnWriteSlot);
    virtual bool stopDualToneReceiver(CrConErrorC& result);
    virtual bool startAnalogModem(CrConErrorC& result, bool mode);
    virtual bool stopAnalogModem(CrConErrorC& result);
    virtual bool analogModemUpdateDisconnectV42(CrConErrorC& result);

    // A fake endpoint of the tests keeps its own port; every real kind
    // answers the base's.
    virtual SmPortReferenceC getPortRef() const { return myPortRef; }

    // The switch manager's DTMF digit job.
    void dtmfStartJob(SwitchDtmfRec* request);
    void dtmfKillJob();
    void dtmfTmoExpired(SwitchDtmfTmoRec* timer);

    // Withdraw a side from its connection and give it back; nested.
    void forbidTxConnectionAccess();
    void forbidRxConnectionAccess();
    void allowTxConnectionAccess();
    void allowRxConnectionAccess();

    // The H2M slot as a slot of logical highway 3; 255, 255 when it has none.
    void getLogicalH2MTs(unsigned char& highway, unsigned char& slot) const;

    CrAceDerivedClassEnu getDerivedClass() const { return myDerivedClass; }
    HdPrtPortNrC getAbsolutePortNr() const { return myAbsolutePortNr; }
    long long getPortDevice() const { return myPortDevice; }
    bool isH2MTsFixed() const { return myH2MTsFixed; }
    void getLogicalHwTs(unsigned char& highway, unsigned char& slot) const
    {
        highway = myLogicalHw;
        slot = myLogicalTs;
    }
    CrAcsTypeEnum getPartnerType() const { return myPartnerType; }
    bool telephoneEventsSupported() const { return myTelephoneEventsSupported; }

    // The name the construction and destruction lines give the kind.
    static char const* kindName(CrAceDerivedClassEnu kind);

protected:
    CrAceC(CrAceDerivedClassEnu kind, SmPortReferenceC const& port, unsigned bChannel, bool dectSynch,
           bool dectSynch2);

    void init();
    void initAceType();
    void initH2mAccess();

    // Switch-monitor trace lines of this endpoint, sent only while tracing is on.
    void aceRecord(unsigned record, unsigned value1 = 0, unsigned value2 = 0) const;
    void aceNote(char const* text) const;
    void aceError(char const* text) const;

    // The port's logical slot joined to or parted from an H8M slot on the
    // board's switching device, one direction.
    bool switchOneWay(CrConTimeSlotC const& slot, bool transmit) const;
    bool unswitchOneWay(bool transmit) const;
    bool isSwitched(bool transmit) const;
    // Who of this endpoint's functions still uses the own slot of one side:
    // nobody, only a holder that has the port parted from it, or a function
    // that has the port switched onto it.
    enum OwnSlotUseE { OwnSlotFree, OwnSlotHeld, OwnSlotSwitched };
    OwnSlotUseE ownSlotUse(bool transmit) const;
    // Called by a function that stops using the own slot of one side, once
    // its own state no longer counts it: with unswitch, the port is parted
    // from the side unless another function still has it switched there;
    // the slot is given back when nobody uses it any more. False when the
    // switching device refused to part the port.
    bool leaveOwnSlot(bool transmit, bool unswitch);
    // The own write slot left by a detector that stops listening;
    // failureText traces a refused parting, and false tells it.
    bool releaseListenSlot(char const* failureText);
    // Whether a function of this endpoint still feeds the port and so
    // keeps the receive side taken: a tone, a DTMF sign toward the port,
    // the FSK modulator or the alert signal, an MF tone.
    bool feedsPort() const;
    // Called by a function that stops feeding the port, once its own state
    // no longer counts it: the receive side goes back to the connection
    // (taken cleared, read access restored) only when no other one feeds
    // the port.
    void giveBackRxSide();

    // A side's access id taken or given back; a different holder is
    // refused (taking) or reported (giving back).
    bool takeAccess(CrConErrorC& result, unsigned& held, unsigned connId);
    void dropAccess(CrConErrorC& result, unsigned& held, unsigned connId);
    // The connection state after one side changed; false when it stays.
    bool moveState(bool transmit, bool connect, unsigned& previous);
    // A side joined or parted by a DSP simple connect, on boards without a
    // switching device.
    bool simpleConnect(CrConErrorC& result, CrDspResourceIdC& handle, CrConTimeSlotC const& from,
                       CrConTimeSlotC const& to, bool transmit);
    bool simpleDisconnect(CrConErrorC& result, CrDspResourceIdC& handle, char const* failure);
    // Where a DTMF receiver's digits go and how it detects; reset, they go
    // nowhere (noChannel: the kind's undefined channel).
    void takeDtmfReceiverRequest(ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                                 unsigned replyChannel, bool robust, bool detectionFlag);
    void resetDtmfReceiverRequest(unsigned noChannel = 0xFFFFFFFF);

    CrAceDerivedClassEnu myDerivedClass;
    char const* myKindName;
    unsigned myUndeliveredDigits = 0;
    unsigned short myTxForbidCount = 0;
    unsigned short myRxForbidCount = 0;
    CrAcsTypeEnum myPartnerType = CrAcsTypeNone;
    CrAcsTypeEnum myAcsType = CrAcsTypeNone;
    SmPortReferenceC myPortRef;
    HdPrtPortNrC myAbsolutePortNr;
    long long myPortDevice = 0;
    unsigned char myH2MHw = Undefined;
    unsigned char myH2MTs = Undefined;
    unsigned char myLogicalHw = Undefined;
    unsigned char myLogicalTs = Undefined;
    bool myH2MTsFixed = true;
    unsigned myBChannel;
    bool myMuteActive = false;
    CrDspResourceIdC myDtmfSignToneGen;
    ConnectionEnum myConnectionType = ConnectionUndef;
    DtmfReceiverRequestRec myDtmfReceiverRequest;
    MyAceResourcesC* myResourcesP = nullptr;
    bool myDtmfToTransmitActive = false;
    bool myDtmfToReceiveActive = false;
    bool myTransmitDtmfActive = false;
    CrAceC* myPeerAceP = nullptr;
    bool myMfReceiverActive = false;
    bool myMfToneActive = false;
    bool myTelephoneEventsSupported = false;
    CrAceDtmfJobC* myDtmfJobP = nullptr;
    bool myDectSynch;
    bool myDectSynch2;
    bool myDtmfReceiverPaused = false;
    CrDspResourceIdC myTxSimpleConnect;
    CrDspResourceIdC myRxSimpleConnect;
    CallRecorderDataRec myCallRecorderData;
    CrDspResourceIdC myRecordingAudioMixer;
    CrConTimeSlotC myRecordingTs;

public:
    // What a detector start says and undoes, and what a generator start
    // toward the port says (CrAceSignalFunctions*.cpp).
    struct DetectorS;
    struct GeneratorS;

private:
    // The DTMF receiver around a digit job, and its reports.
    void pauseDtmfReceiver();
    void resumeDtmfReceiver();
    void noteDigitOrigin() const;
    // In-band functions: the listen slot of a detector and the generator
    // slot toward the port, taken and given back.
    bool refuseSignalFunction(char const* text, unsigned third) const;
    bool startDetector(CrConErrorC& result, bool useOwnWriteSlot, DetectorS const& detector,
                       std::function<bool(CrConTimeSlotC const&)> const& connect);
    bool prepareGeneratorSlot(CrConErrorC& result, GeneratorS const& generator, CrConTimeSlotC& target);
    void releaseGeneratorSlot();
    bool modemFailed(CrConErrorC& result, CrConErrorC::SwitchingError error) const;
    // A failed recording start: its trace and error, and everything taken
    // given back.
    bool recordingFailed(CrConErrorC& result, char const* text, CrConErrorC::SwitchingError error,
                         bool withTerminalType);

private:
    struct StoredPointerRec {
        CrAceC** address = nullptr;
        CrAceC* value = nullptr;
    };
    static constexpr int StoredPointers = 3;

    // The destructor's steps for the DSP functions: stop those running,
    // end DTMF signs and the digit job, release the DTMF-sign generator and
    // the job.
    void stopRunningDspFunctions();
    void stopDtmfSignsAndJob();
    void releaseDtmfSignResources();
    void disconnectSwitchingDevice();
    void releaseH2MAccess();
    void releaseSimpleConnects();
    void releaseUnconnectedToneSimpleConnect();

    StoredPointerRec myStored[StoredPointers];
};
