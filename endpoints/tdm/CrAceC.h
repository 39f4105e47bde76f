#pragma once
// The endpoint of one port and channel (an ACE): the operations the
// switching side calls on every endpoint kind.

#include "CrAcsC.h"
#include "CrAceEnums.h"

#include "ArMedDirectionEnu.h"
#include "ArSigSwitchProcessIdEnu.h"
#include "ConnectionEnum.h"
#include "CrConTimeSlotC.h"
#include "SmPortReferenceC.h"

class CrConChannelEndC;
class CrConConnPathC;
class CrIPInformationC;
struct SigRec;
struct DspToneDecodedRec;
struct DspRFC4733EventRec;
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
    virtual SmPortReferenceC getPortRef() const = 0;
    virtual unsigned getBChannel() const = 0;

    // Access and connect protocol of the paths.
    virtual bool setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) = 0;
    virtual bool setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect) = 0;
    virtual void resetWriteAccess(CrConErrorC& result, unsigned connId) = 0;
    virtual void resetReadAccess(CrConErrorC& result, unsigned connId) = 0;
    virtual bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) = 0;
    virtual bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) = 0;
    virtual bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end) = 0;
    virtual bool disconnectTxTs(CrConErrorC& result) = 0;
    virtual bool disconnectRxTs(CrConErrorC& result) = 0;
    virtual bool disconnectTwoWay(CrConErrorC& result) = 0;
    virtual bool isTxDirectionInUse() const = 0;
    virtual bool handOverOwnWriteTimeslot(CrConTimeSlotC& slot) = 0;
    virtual bool setOwnWriteTimeslot(CrConTimeSlotC const& slot) = 0;
    virtual void setPartnerType(CrAcsTypeEnum type) = 0;
    virtual bool setRxTs(CrConTimeSlotC& slot) = 0;
    virtual int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const = 0;
    virtual bool getH8MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const = 0;
    virtual bool getRecordingTimeslots(CrConTimeSlotC& tx, CrConTimeSlotC& rx) = 0;
    // Registers (value given) or drops (null) a pointer variable that the
    // endpoint clears when it goes; at most three.
    virtual void classCrAceCstore(CrAceC** address, CrAceC* value) = 0;

    virtual bool getToneConnected() = 0;

    // DTMF signs and receivers.
    virtual bool startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign) = 0;
    virtual bool startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign) = 0;
    virtual bool stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& done) = 0;
    virtual bool stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& done) = 0;
    virtual bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                                   ArSigSwitchProcessIdEnu process, SmPortReferenceC const& reportPort,
                                   unsigned reportChannel, bool a, bool b, bool c) = 0;
    virtual bool stopDtmfReceiver(CrConErrorC& result) = 0;
    virtual bool restartDtmfReceiver() = 0;
    virtual void treatDecodedDtmfSign(DspToneDecodedRec* event) = 0;
    virtual void treatDetectedRFC4733Event(DspRFC4733EventRec* event) = 0;
    virtual void treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const* event) = 0;

    // Services the switch manager forwards.
    virtual bool changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const& slot) = 0;
    virtual bool startMfTone(CrConErrorC& result, SwitchStartMfToneRec* request) = 0;
    virtual bool stopMfTone(CrConErrorC& result) = 0;
    virtual bool startMfReceiver(CrConErrorC& result, SwitchStartMfToneReceiverRec* request) = 0;
    virtual bool stopMfReceiver(CrConErrorC& result) = 0;
    virtual bool allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec* request) = 0;
    virtual bool allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request) = 0;
    virtual bool dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec* request) = 0;
    virtual bool allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec* request) = 0;
    virtual bool allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec* request) = 0;
    virtual bool startRecording(CrConErrorC& result, SigRec* request) = 0;
    virtual bool stopRecording(CrConErrorC& result) = 0;
    virtual bool configureIP(CrConErrorC& result, CrIPInformationC const& info) = 0;
    virtual bool updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction) = 0;

    // Connection state.
    virtual bool setConnectionType(CrConErrorC& result, ConnectionEnum type) = 0;
    virtual bool startMute(CrConErrorC& result) = 0;
    virtual bool stopMute(CrConErrorC& result) = 0;
    virtual bool isMuteActive() const = 0;
    virtual bool t38FaxToneDetConnected() const = 0;
    virtual void conferenceWithAnalogSubOrTwoTrunks(bool a, bool b) = 0;
    virtual void restoreAceAnalogConnectionState() = 0;

    virtual CrAceC* getPeerAceP() = 0;
    virtual void setPeerAceP(CrAceC* peer) = 0;
    virtual void resetPeerAceP() = 0;

    // The endpoint's dump lines to the switch monitor.
    virtual void display() const = 0;
};
