// Commands to the switching process of another node, and waypoints leaving
// a connection.

#include "CrConMgrStateC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrTrace.h"

#include "CrSwiSwiObjC.h"
#include "SwitchCmdRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

SigRec* crcon__partCommand(unsigned sigNo, unsigned partId, CrSwiSwiObjC const* a, CrSwiSwiObjC const* b)
{
    auto* command = static_cast<SwitchCmdRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchCmdRec), sigNo));
    if (command == nullptr) return nullptr;
    command->flag = false;
    command->connId = partId;
    if (a != nullptr) {
        command->portRefA = a->getPhysPortRef();
        command->channelA = a->getPhysChannel();
    }
    if (b != nullptr) {
        command->portRefB = b->getPhysPortRef();
        command->channelB = b->getPhysChannel();
    }
    return reinterpret_cast<SigRec*>(command);
}

bool CrConMgrStateC::sendSignalToNode(CrConErrorC& result, SigRec** sig, ArNodeIdC const& node) const
{
    if (*sig != nullptr && OsLnhDeviceSynchFacadeC::osLnhSend(sig, node, OsLnh_crSwiContProc, true))
        return result.getError() == CrConErrorC::NoError;
    crcon__traceError("Failed to sendSignalToNode, Link Handler failed");
    result.setError(CrConErrorC::LinkHandlerFailure);
    result.setNodeId(node);
    return false;
}

void CrConMgrStateC::deleteWaypoint(Ctx* context, CrSwiSwiObjC const* waypoint) const
{
    context->deleteSwitchObject(waypoint->getPortRef(), waypoint->getChannel(), true);
}
