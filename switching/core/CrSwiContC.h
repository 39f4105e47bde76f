#pragma once
// The switch container of the switching process: turns each received
// signal into a switch-manager operation and answers a failed request with
// its result record (0x6C25).

#include "CrConErrorC.h"
#include "CrDspResourceIdC.h"
#include "CrSwiMgrC.h"

#include <cstdint>
#include <map>
#include <set>

struct SigRec;

class CrSwiContC {
public:
    struct QIRT7ResourcesS {
        CrDspResourceIdC firstResourceId;
        CrDspResourceIdC secondResourceId;
    };

    CrSwiContC();
    virtual ~CrSwiContC() = default;
    CrSwiContC(CrSwiContC const&) = delete;
    CrSwiContC& operator=(CrSwiContC const&) = delete;

    // True for the families the container serves; a handler that sends the
    // received buffer on clears sig.
    bool handleSig(SigRec*& sig);

    void provideStatistics(unsigned process);
    void sendT38ForcedDisconnectToObservers(std::uint32_t connectionId);
    // The wave player's call-recording reports (CrSwiContNotifications.cpp).
    void handleCallRecordingStateNotification(unsigned state, SmPortReferenceC const& portRef, unsigned short channel,
                                              ArNodeIdC const& node, unsigned short fileIndex, unsigned origin,
                                              char const* fileName);
    void handleCallRecordingErrorNotification(unsigned error, SmPortReferenceC const& portRef,
                                              unsigned short channel, unsigned origin);
    void reportError(CrConErrorC const& result) const;
    void reportUnknownSignalMinor(unsigned short family, unsigned short operation) const;

private:
    void dispatch(SigRec*& sig);
    void dispatchSwitching(SigRec*& sig);
    void switchObjectAlloc(SigRec*& sig);
    void switchObjectCommand(SigRec*& sig);
    void switchObjectBChannelInfo(SigRec*& sig);
    // IP details (CrSwiContIpConfiguration.cpp); the peer's are never answered.
    void switchObjectConfigureIP(SigRec*& sig);
    void handleUpdatePeerIPDetailsNotif(SigRec*& sig);
    void executeSwitchCommand(SigRec*& sig);
    // The "Command not implemented" answer of an operation no handler serves.
    void executeUnknownCommand(SigRec*& sig);
    void executeHandsfreeCommand(SigRec*& sig);
    void executeMuteCommand(SigRec*& sig);
    // The request's operation on the switch manager; false on failure.
    bool runConnectionCommand(CrConErrorC& result, struct SwitchCmdRec const& request);
    using PortOperationT = bool (CrSwiMgrC::*)(CrConErrorC&, CrSwiMgrC::PortS const&);
    void executePortCommand(SigRec*& sig, CrConErrorC::SwitchingRequest code, PortOperationT operation);
    // The request code, 44 for a failure without error, the trace, and the
    // answer unless the request is never answered.
    void answerCommandFailure(SigRec* request, CrConErrorC& result, CrConErrorC::SwitchingRequest code,
                              bool answered, unsigned sigNo = failureAnswerSig, unsigned at = 8);
    void executeAudioPlayerCommand(SigRec*& sig);
    // Play and record: names beyond the signal fail the request with 44.
    void executeAudioPlayerRequest(SigRec*& sig);
    void executeMusicOnHoldCommand(SigRec*& sig);
    void handleSatelliteRegistration(SigRec*& sig);
    void executeAnalogPortSwitchCommand(SigRec*& sig);
    void connectAnalogPort(SmPortReferenceC const& port, unsigned char slotId, CrConTimeSlotC const& a,
                           CrConTimeSlotC const& b);
    void disconnectAnalogPort(SmPortReferenceC const& port);
    // Analog lines and the analog modem (CrSwiContAnalogServices.cpp).
    void switchCmdAnalog(SigRec*& sig);
    void executeAnalogService(SigRec*& sig);
    void executeTerminalFskPacket(SigRec*& sig);
    void handleAnalogTimer(SigRec*& sig);
    // False for an event it does not serve.
    bool handleAnalogDspEvent(SigRec*& sig);
    void handleFskFamily(SigRec*& sig);
    void answerAnalogFailure(SigRec* request, CrConErrorC& result, unsigned code, bool answered, bool withNode);
    void handleErrorReportedBySatellite(SigRec*& sig);
    // A satellite's report goes to the master and is no longer held.
    void handleT38ForcedDisconnect(SigRec*& sig);
    void handleYagTelephoneEvent(SigRec*& sig);
    void changeReceivingTS(SigRec*& sig);
    void reportNotificationFailure(CrConErrorC& result) const;
    void handleLateSmAnswer(SigRec*& sig);
    void handleMediaProxyState(SigRec*& sig);
    // A job request that the manager sends on is no longer held.
    void handleDtmfJobFamily(SigRec*& sig);
    void handleDspEvent(SigRec*& sig);
    void executeCallRecordingCommand(SigRec*& sig);
    void executeToneCommand(SigRec*& sig);
    // 0x6C29 failures are not answered but reported.
    void executeDtmfReceiverCommand(SigRec*& sig);
    // Never answered.
    void executeMfCommand(SigRec*& sig);
    void handleTimer(SigRec*& sig);
    void executeToneRhythmsCommand(SigRec*& sig, bool add);
    void handleSwitchMonRequest(SigRec*& sig);
    void answerAudioPlayerPort(SigRec*& sig);
    // Sends the received signal on to the process in its 32-bit field at
    // offset; a zero destination drops it.
    void forward(SigRec*& sig, unsigned offset, char const* note);
    // The error answer to the request's sender, when the result holds one:
    // 0x6C25 with the result at 8, or the audio player's with it at 12.
    void answerFailure(SigRec* request, CrConErrorC& result, bool withNode, unsigned sigNo = failureAnswerSig,
                       unsigned at = 8);
    static constexpr unsigned failureAnswerSig = 0x6C25;

    CrSwiMgrC mySwiMgr;
    bool myIsSatellite;
    std::set<unsigned> myT38Observers;
    std::map<unsigned short, QIRT7ResourcesS> myQIRT7Resources;
    std::map<unsigned short, QIRT7ResourcesS>::iterator myQIRT7ResourcesIt;
    CrDspResourceIdC myMusicPortResource;
};
