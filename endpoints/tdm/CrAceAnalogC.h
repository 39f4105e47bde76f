#pragma once
// Endpoint of an analog line or trunk, one per port (channel 0): its send
// and receive directions switched off and on, the DSP functions call
// control asks of the line, and the jobs that answer later (alert signal,
// FSK message, FSK packet, congestion tone) to the process that asked.

#include "CrAceC.h"
#include "SmCountryEnum.h"
#include "oseltimeout.h"

#include <memory>
#include <vector>

struct SwitchObjectAnalogRec;
struct SwitchDialToneDetS;
struct SwitchDualToneAlertSigTmoRec;
struct SwitchAnalogTerminalFskPacketRec;
struct SwitchTerminalFskPacketTmoRec;

class CrAceAnalogC : public CrAceC {
public:
    explicit CrAceAnalogC(SmPortReferenceC const& port);
    CrAceAnalogC(SmPortReferenceC const& port, SmCountryEnum const& country);
    ~CrAceAnalogC() override;

    // Dial tone on a trunk is the trunk's own dial tone.
    bool startTone(CrConErrorC& result, CrToneEnum tone) override;
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec* request) override;
    bool allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request) override;
    bool dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec* request) override;
    bool allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec* request) override;
    bool allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec* request) override;
    void conferenceWithAnalogSubOrTwoTrunks(bool first, bool second) override;
    void restoreAceAnalogConnectionState() override;

    // What the switching core asks of the line. Virtual so that the
    // switching tests' logging stand-in can answer them.
    virtual void setCountry(unsigned char country);
    virtual bool treatAnalogInfo(SwitchObjectAnalogRec* request);
    virtual bool allocDtmfRec(CrConErrorC& result, SwitchObjectAnalogRec* request);
    virtual bool allocDialToneRec(SwitchDialToneDetS* request);
    virtual bool allocDtmfTrans(SwitchObjectAnalogRec* request);
    // The DSP sent the FSK message (of the modulator or the packet job).
    virtual bool treatFskMsgSent(CrConErrorC& result, bool sent);
    virtual void dualToneAlertSigTmoExpired(SwitchDualToneAlertSigTmoRec* timer);
    // The request is read within its buffer; a length beyond it refuses.
    virtual bool terminalFskPacketStart(CrConErrorC& result, SwitchAnalogTerminalFskPacketRec* request);
    virtual void terminalFskPacketStop();
    // release: the switching core is to delete the endpoint it made for an
    // autonomous packet.
    virtual void terminalFskPacketTmoExpired(SwitchTerminalFskPacketTmoRec* timer, bool& release);
    virtual void terminalFskPacketFskMsgSent();
    virtual bool isTerminalFskPacketRunningAutonomous() const;
    virtual bool congestionToneDecoded(SigRec* event);

    bool switchOneWaySend(SwitchObjectAnalogRec const* request);
    bool switchOneWayReceive(SwitchObjectAnalogRec const* request);
    // Cancels a pending timer and frees what the cancel hands back.
    static void cancelTimer(OseTmoCancelInfo& timer);

protected:
    // For stand-ins that make no port calls.
    using CrAceC::CrAceC;

private:
    // The packet request as the job keeps it.
    struct PacketS {
        unsigned short portRef;
        unsigned channel;
        bool autonomous;
        bool onHook;
        std::vector<unsigned char> message;
    };

    bool connectSide(CrConErrorC& result, CrConChannelEndC const& end, bool transmit);
    void reloadAttenuation();
    void sendCompletion(unsigned sigNo, unsigned requester, unsigned reference, bool ok) const;
    void sendPacketComplete(bool ok) const;
    void armJobTimer(unsigned sigNo, long ms);
    // The packet job's steps on its timer.
    void packetStartTone(bool& release);
    void packetStopTone(bool& release);
    void packetStartFsk(bool& release);
    void packetFskTimedOut(bool& release);
    void endPacket(bool ok);
    // No stored request in a step: the job ends and asks for the release.
    bool packetMissing(char const* text, bool& release);

    bool myTxForbidden = false;
    bool myRxForbidden = false;
    unsigned myFskRequester = 0;
    unsigned myFskRequestId = 0;
    unsigned myAlertRequester = 0;
    unsigned myAlertRequestId = 0;
    OseTmoCancelInfo myJobTimer{0, 0};
    unsigned myCongestionReporter = 0;
    unsigned myPacketState = 0;
    std::unique_ptr<PacketS> myPacket;
};
