// Mute and handsfree act on one port without a connection; mute of a port
// on another node goes to that node.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "SwitchCmdRecords.h"

#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"

using PortS = CrSwiMgrC::PortS;

bool CrSwiMgrC::startMute(CrConErrorC& result, PortS const& port) { return mute(result, port, true); }

bool CrSwiMgrC::stopMute(CrConErrorC& result, PortS const& port) { return mute(result, port, false); }

bool CrSwiMgrC::mute(CrConErrorC& result, PortS const& port, bool start)
{
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "Stop mute aborted, could not find switch object, pRef:%03u,"))
        return false;
    crswi__mgrRecord(start ? SwitchMonSwiMgrStartMute : SwitchMonSwiMgrStopMute, 0, port, crswi__noPort, 0, 0,
                     static_cast<unsigned short>(object->getNodeId()));
    const unsigned short portRef = port.portRef;
    if (!object->getLocal()) {
        auto* command = static_cast<SwitchMuteRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
            sizeof(SwitchMuteRec), start ? SwitchStartMuteSig : SwitchStopMuteSig));
        if (command == nullptr) return false;
        command->flag = false;
        command->portRef = object->getPhysPortRef();
        command->channel = object->getPhysChannel();
        auto* sig = reinterpret_cast<SigRec*>(command);
        if (sendSigToRemoteNode(result, sig, object->getNodeId())) return true;
        crswi__mgrText(start ? "Remote Start Mute aborted, Link Handler failed"
                             : "Remote Stop Mute aborted, Link Handler failed");
        return false;
    }
    CrAceC* ace = nullptr;
    findAce(result, ace, port.portRef, port.channel);
    if (ace == nullptr) {
        if (!start)
            crswi__mgrText("Stop mute aborted, switch object has no valid ACE, pRef:%03u,%03u", unsigned(portRef),
                           port.channel);
        return false;
    }
    if (!start) return ace->stopMute(result);
    if (ace->startMute(result)) return true;
    crswi__mgrText("Start mute failed, pRef:%03u,%03u", unsigned(portRef), port.channel);
    return false;
}

bool CrSwiMgrC::startHandsfree(CrConErrorC& result, PortS const& port)
{
    crswi__mgrRecord(SwitchMonSwiMgrStartHandsfree, 0, port);
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr("startHandsFree is no longer supported"));
    result.setError(CrConErrorC::NoError);
    return true;
}

bool CrSwiMgrC::stopHandsfree(CrConErrorC& result, PortS const& port)
{
    crswi__mgrRecord(SwitchMonSwiMgrStopHandsfree, 0, port);
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr("stopHandsFree is no longer supported"));
    result.setError(CrConErrorC::NoError);
    return true;
}
