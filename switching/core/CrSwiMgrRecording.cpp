// Start and stop of a call recording on an endpoint; another node's
// object gets the request there.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "SwitchServiceRecords.h"

#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {
const unsigned startedOnNode = 52, stoppedOnNode = 56;
}  // namespace

bool CrSwiMgrC::aceStartRecording(CrConErrorC& result, SigRec* request)
{
    auto* command = reinterpret_cast<SwitchCallRecordingRec*>(request);
    if (command->origin == 0u) command->origin = OsLibDeviceSynchFacadeC::sender(&request);
    return aceRecording(result, request, true);
}

bool CrSwiMgrC::aceStopRecording(CrConErrorC& result, SigRec* request) { return aceRecording(result, request, false); }

bool CrSwiMgrC::aceRecording(CrConErrorC& result, SigRec* request, bool start)
{
    auto const* command = reinterpret_cast<SwitchCallRecordingRec const*>(request);
    const PortS port{SmPortReferenceC(command->portRef), command->channel};
    if (tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrRecording, unsigned(port.portRef), port.channel, 0,
                                                   0, 0, 0);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "Call Recorder aborted, switch object not found, pRef:%03u,"))
        return false;
    if (!object->getLocal()) {
        auto* copy = static_cast<SwitchCallRecordingRec*>(
            OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request)));
        if (copy == nullptr) return false;
        copy->flag = false;
        // The stop's node answers the requester itself.
        if (!start) copy->origin = OsLibDeviceSynchFacadeC::sender(&request);
        if (tracingEnabled())
            CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrEnu(start ? startedOnNode : stoppedOnNode),
                                                       static_cast<unsigned short>(object->getNodeId()),
                                                       unsigned(port.portRef), port.channel, 0, 0, 0);
        auto* sig = reinterpret_cast<SigRec*>(copy);
        if (sendSigToRemoteNode(result, sig, object->getNodeId())) return true;
        crswi__mgrText("CallRecorderRemote failed");
        return false;
    }
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) {
        crswi__mgrText("Call Recorder aborted, ACE not found, pRef:%03u,%03u", unsigned(port.portRef), port.channel);
        return false;
    }
    if (start ? ace->startRecording(result, request) : ace->stopRecording(result)) return true;
    crswi__mgrText("Call Recorder failed");
    return false;
}
