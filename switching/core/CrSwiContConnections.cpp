// Connection commands (0x6C06 to 0x6C17, 0x6C1C, 0x6C1D), handsfree and
// mute: decoded, run on the switch manager and answered when they fail.

#include "CrSwiContC.h"

#include "SwitchCmdRecords.h"

#include "OsLibDeviceSynchFacadeC.h"

namespace {

using PortS = CrSwiMgrC::PortS;

struct CommandS {
    unsigned sigNo;
    CrConErrorC::SwitchingRequest request;
    // Ports the record names: 0, A, or A and B.
    unsigned ports;
    bool answered;
};

const CommandS commands[] = {
    {SwitchCreateOneWaySig, CrConErrorC::CreateOneWay, 2, true},
    {SwitchStartTwoWaySig, CrConErrorC::StartTwoWay, 2, true},
    {SwitchStartOneWaySig, CrConErrorC::StartOneWay, 2, true},
    {SwitchCreateTwoWaySig, CrConErrorC::CreateTwoWay, 2, true},
    {SwitchCreateConferenceSig, CrConErrorC::CreateConference, 2, true},
    {SwitchStartConferenceToneSig, CrConErrorC::CreateConference, 0, true},
    {SwitchCreateAnnouncementSig, CrConErrorC::CreateAnnouncement, 2, true},
    {SwitchAddToConnectionSig, CrConErrorC::AddToConnection, 1, true},
    {SwitchRemoveFromConnectionSig, CrConErrorC::RemoveFromConnection, 1, true},
    {SwitchDeleteConnectionSig, CrConErrorC::DeleteConnection, 0, false},
    {SwitchStartCallWaitingSig, CrConErrorC::StartCallWaiting, 1, true},
    {SwitchStopCallWaitingSig, CrConErrorC::StopCallWaiting, 0, true},
    {SwitchStartIntrusionSig, CrConErrorC::StartIntrusion, 2, true},
    {SwitchStopIntrusionSig, CrConErrorC::StopIntrusion, 0, true},
    {SwitchHoldSig, CrConErrorC::StartHold, 1, true},
    {SwitchExternalHoldSig, CrConErrorC::StartExternalHold, 1, true},
    {SwitchRetrieveSig, CrConErrorC::RetrieveFromHold, 0, true},
    {SwitchExternalRetrieveSig, CrConErrorC::RetrieveFromExternalHold, 1, true},
    {SwitchActivateSig, CrConErrorC::Activate, 0, true},
    {SwitchDeactivateSig, CrConErrorC::Deactivate, 0, true},
};

CommandS const* commandOf(unsigned sigNo)
{
    for (CommandS const& command : commands)
        if (command.sigNo == sigNo) return &command;
    return nullptr;
}

PortS portA(SwitchCmdRec const& request) { return {SmPortReferenceC(request.portRefA), request.channelA}; }
PortS portB(SwitchCmdRec const& request) { return {SmPortReferenceC(request.portRefB), request.channelB}; }

// A record shorter than its layout is not executed.
bool whole(SigRec* sig, unsigned size) { return OsLibDeviceSynchFacadeC::bufSize(&sig) >= size; }

}  // namespace

void CrSwiContC::executeSwitchCommand(SigRec*& sig)
{
    CommandS const* command = commandOf(sig->sigNo);
    if (command == nullptr) {
        executeUnknownCommand(sig);
        return;
    }
    CrConErrorC result;
    if (whole(sig, sizeof(SwitchCmdRec))) {
        auto const& request = *reinterpret_cast<SwitchCmdRec const*>(sig);
        if (runConnectionCommand(result, request)) return;
        if (command->ports > 0) result.setPortRefChannel1(SmPortReferenceC(request.portRefA), request.channelA);
        if (command->ports > 1) result.setPortRefChannel2(SmPortReferenceC(request.portRefB), request.channelB);
        result.setConnId(request.connId);
    }
    answerCommandFailure(sig, result, command->request, command->answered);
}

bool CrSwiContC::runConnectionCommand(CrConErrorC& result, SwitchCmdRec const& request)
{
    const unsigned id = request.connId;
    const unsigned short route1 = request.routeId1;
    const unsigned short route2 = request.routeId2;
    const PortS a = portA(request);
    const PortS b = portB(request);
    switch (request.sigNo) {
    case SwitchCreateOneWaySig: return mySwiMgr.createOneWayConnection(result, id, a, b, route1, route2);
    case SwitchStartTwoWaySig: return mySwiMgr.startTwoWay(result, id, b, a, route1, route2);
    case SwitchStartOneWaySig: return mySwiMgr.startOneWay(result, id, a, b, route1, route2);
    case SwitchCreateTwoWaySig: return mySwiMgr.createTwoWayConnection(result, id, b, a, route1, route2);
    case SwitchCreateConferenceSig: return mySwiMgr.createConferenceConnection(result, id, a, b, route1, route2);
    case SwitchStartConferenceToneSig: return mySwiMgr.startConferenceTone(result, id);
    case SwitchCreateAnnouncementSig: return mySwiMgr.createAnnouncementConnection(result, id, a, b, route1, route2);
    case SwitchAddToConnectionSig: return mySwiMgr.addToConnection(result, id, a, route1, route2);
    case SwitchRemoveFromConnectionSig: return mySwiMgr.removeFromConnection(result, id, a);
    case SwitchDeleteConnectionSig: return mySwiMgr.deleteConnection(result, id);
    case SwitchStartCallWaitingSig: return mySwiMgr.startCallWaiting(result, id, a);
    case SwitchStopCallWaitingSig: return mySwiMgr.stopCallWaiting(result, id);
    case SwitchStartIntrusionSig: return mySwiMgr.startIntrusion(result, id, a, b, request.silent, route1);
    case SwitchStopIntrusionSig: return mySwiMgr.stopSilentIntrusion(result, id);
    case SwitchHoldSig: return mySwiMgr.hold(result, id, a);
    case SwitchExternalHoldSig: return mySwiMgr.externalHold(result, id, a);
    case SwitchRetrieveSig: return mySwiMgr.retrieve(result, id, route1, route2, false);
    case SwitchExternalRetrieveSig: return mySwiMgr.externalRetrieve(result, id, a, route1, route2);
    case SwitchActivateSig: return mySwiMgr.activate(result, id, route1, route2);
    case SwitchDeactivateSig: return mySwiMgr.deactivate(result, id);
    default: return false;
    }
}

void CrSwiContC::executeHandsfreeCommand(SigRec*& sig)
{
    const bool start = sig->sigNo == SwitchStartHandsfreeSig;
    executePortCommand(sig, start ? CrConErrorC::StartHandsfree : CrConErrorC::StopHandsfree,
                       start ? &CrSwiMgrC::startHandsfree : &CrSwiMgrC::stopHandsfree);
}

void CrSwiContC::executeMuteCommand(SigRec*& sig)
{
    const bool start = sig->sigNo == SwitchStartMuteSig;
    executePortCommand(sig, start ? CrConErrorC::StartMute : CrConErrorC::StopMute,
                       start ? &CrSwiMgrC::startMute : &CrSwiMgrC::stopMute);
}

void CrSwiContC::executePortCommand(SigRec*& sig, CrConErrorC::SwitchingRequest code, PortOperationT operation)
{
    CrConErrorC result;
    if (whole(sig, sizeof(SwitchPortCmdRec))) {
        auto const& request = *reinterpret_cast<SwitchPortCmdRec const*>(sig);
        const PortS port{SmPortReferenceC(request.portRef), request.channel};
        if ((mySwiMgr.*operation)(result, port)) return;
        result.setPortRefChannel1(port.portRef, port.channel);
    }
    answerCommandFailure(sig, result, code, true);
}

void CrSwiContC::answerCommandFailure(SigRec* request, CrConErrorC& result, CrConErrorC::SwitchingRequest code,
                                      bool answered, unsigned sigNo, unsigned at)
{
    result.setRequest(code);
    if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
    if (CrSwiMgrC::tracingEnabled()) reportError(result);
    if (answered) answerFailure(request, result, true, sigNo, at);
}
