// Tones, DTMF receivers and MF tones and receivers on the endpoint of a
// switch object; an object of another node gets the request there, with
// its physical port and channel.

#include "CrSwiMgrC.h"

#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchServiceRecords.h"

#include "CrSwiAsynchProxyC.h"
#include "SwitchCmdRecords.h"

#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>

namespace {

void recordEndpoint(SwitchMonSwiMgrEnu type, unsigned v1, unsigned v2, unsigned v3 = 0, unsigned v4 = 0)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(type, v1, v2, v3, v4, 0, 0);
}

// The switch object of the port, null after the text when there is none.
CrSwiSwiObjC* endpointObjectOf(CrConErrorC& result, CrSwiMgrC::PortS const& port, char const* missing, bool threeDigits)
{
    CrSwiSwiObjC* object = nullptr;
    if (CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, port.portRef, port.channel, object)) return object;
    crswi__portText(missing, port, threeDigits);
    return nullptr;
}

CrAceC* localAceOf(CrSwiSwiObjC const& object) { return object.getLocal() ? object.getAcePtr() : nullptr; }

// The "passed on" record of a request: its node and the physical port.
void passedOnRecord(unsigned type, CrSwiSwiObjC const& object, unsigned extra = 0)
{
    recordEndpoint(SwitchMonSwiMgrEnu(type), static_cast<unsigned short>(object.getNodeId()),
           static_cast<unsigned short>(object.getPhysPortRef()), object.getPhysChannel(), extra);
}

// A cleared record of size bytes, byte 8 = 0, for the object's node.
template <typename RecordT>
RecordT* newRemote(unsigned sigNo, unsigned size = sizeof(RecordT))
{
    return static_cast<RecordT*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
}

bool isIpPort(CrSwiMgrC const& manager, SmPortReferenceC const& portRef)
{
    return manager.isIpPhone(portRef) || manager.isIpTrunk(portRef);
}

const unsigned toneToNode = 37, stopToneToNode = 39, receiverToNode = 42, stopReceiverToNode = 43;
const unsigned char endpointVirtualIpPhonePort = 7;

// The virtual IP-phone port's tone plays here, whatever node its object
// names.
bool toneIsLocal(CrSwiSwiObjC const& object, CrSwiMgrC::PortS const& port)
{
    return object.getLocal() ||
           (!CrSwiAsynchProxyC::localNodeIsSatellite() &&
            port.portRef == CrSwiAsynchProxyC::getVirtualPortRef(SmVirtualPortNrC(endpointVirtualIpPhonePort)));
}

// A tone's start (with tone and route) or stop for the object's node.
bool toneToObjectsNode(CrSwiMgrC const& manager, CrConErrorC& result, CrSwiSwiObjC const& object,
                       CrSwiMgrC::PortS const& port, bool start, CrToneEnum tone, unsigned short routeId)
{
    auto* remote = newRemote<SwitchCmdRec>(start ? SwitchStartToneSig : SwitchStopToneSig);
    if (remote == nullptr) return false;
    remote->portRefA = static_cast<unsigned short>(object.getPhysPortRef());
    remote->channelA = object.getPhysChannel();
    if (start) {
        remote->tone = tone;
        remote->routeId1 = routeId;
        passedOnRecord(toneToNode, object, unsigned(tone));
    } else {
        passedOnRecord(stopToneToNode, object);
    }
    auto* sig = reinterpret_cast<SigRec*>(remote);
    if (manager.sendSigToRemoteNode(result, sig, object.getNodeId())) return true;
    crswi__mgrText(start ? "Start tone aborted, Link Handler failed" : "Stop tone aborted, Link Handler failed");
    result.setPortRefChannel1(port.portRef, port.channel);
    return false;
}

// A receiver's request for the port of an object without endpoint.
bool noReceiverAce(CrConErrorC& result, CrSwiMgrC::PortS const& port, char const* text)
{
    crswi__portText(text, port, false);
    result.setError(CrConErrorC::InternalError);
    result.setPortRefChannel1(port.portRef, port.channel);
    return false;
}

struct MfTextsS {
    char const* noObject;
    char const* noAce;
    char const* failed;
    char const* sendFailed;
};

}  // namespace

bool CrSwiMgrC::startTone(CrConErrorC& result, PortS const& port, CrToneEnum tone, unsigned short routeId)
{
    recordEndpoint(SwitchMonSwiMgrStartTone, unsigned(tone), unsigned(port.portRef), port.channel, routeId);
    CrSwiSwiObjC* object = endpointObjectOf(result, port, "Start tone aborted, could not find switch object, pRef:%03u,", true);
    if (object == nullptr) return false;
    CrAceC* connected = localAceOf(*object);
    const bool toneOn = connected != nullptr && connected->getToneConnected();
    if (toneOn) routeId = 0;
    if (!toneOn && !mySatellite && routeId != 0 && connectIpPhone(result, *object, routeId, 0, CrT38DirectionUndef))
        routeId = 0;
    if (!toneIsLocal(*object, port)) return toneToObjectsNode(*this, result, *object, port, true, tone, routeId);
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) {
        crswi__portText("Start tone aborted, switch object not found, pRef:%03u,", port);
        result.setTone(tone);
        return false;
    }
    if (ace->startTone(result, tone)) return true;
    crswi__portText("Start tone aborted, could not start tone, pRef:%03u,", port);
    return false;
}

bool CrSwiMgrC::stopTone(CrConErrorC& result, PortS const& port)
{
    recordEndpoint(SwitchMonSwiMgrStopTone, unsigned(port.portRef), port.channel);
    char const* missing = "Stop tone aborted, switch object not found, pRef:%03u,";
    CrSwiSwiObjC* object = endpointObjectOf(result, port, missing, true);
    if (object == nullptr) return false;
    if (!toneIsLocal(*object, port)) return toneToObjectsNode(*this, result, *object, port, false, CrToneEnum(), 0);
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) {
        crswi__portText(missing, port);
        return false;
    }
    if (ace->stopTone(result)) return true;
    crswi__portText("Stop tone aborted, could not stop tone, pRef:%03u,", port);
    return false;
}

bool CrSwiMgrC::startDtmfReceiver(CrConErrorC& result, SwitchStartDtmfReceiverRec* request)
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    recordEndpoint(SwitchMonSwiMgrStartDtmfReceiver, unsigned(port.portRef), port.channel);
    CrSwiSwiObjC* object =
        endpointObjectOf(result, port, "Start DTMF receiver aborted, could not find switch object, pRef:%03u,", false);
    if (object == nullptr) return false;
    if (!object->getLocal()) {
        auto* remote = newRemote<SwitchStartDtmfReceiverRec>(SwitchStartDtmfReceiverSig);
        if (remote == nullptr) return false;
        remote->portRef = static_cast<unsigned short>(object->getPhysPortRef());
        remote->channel = object->getPhysChannel();
        remote->process = request->process;
        remote->flag1 = request->flag1;
        remote->flag2 = request->flag2;
        // The digits are reported with the port this node knows.
        remote->reportPortRef = request->portRef;
        remote->reportChannel = request->channel;
        passedOnRecord(receiverToNode, *object);
        auto* sig = reinterpret_cast<SigRec*>(remote);
        if (sendSigToRemoteNode(result, sig, object->getNodeId())) return true;
        crswi__mgrText("StartDtmfReceiverRemote failed");
        return false;
    }
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) return noReceiverAce(result, port, "Start dtmf receiver aborted, switch object not found, pRef:%03u,");
    // A satellite reports with the port its master named.
    if (!mySatellite) {
        request->reportPortRef = request->portRef;
        request->reportChannel = request->channel;
    }
    if (!ace->startDtmfReceiver(result, port.portRef, port.channel, request->process,
                                SmPortReferenceC(request->reportPortRef), request->reportChannel, request->flag1,
                                request->flag2, false)) {
        crswi__mgrText("Start dtmf receiver failed");
        return false;
    }
    // Reply process 1 means the requester; nothing else names it. A receiver
    // this process starts again keeps the requester it had.
    const unsigned requester = OsLibDeviceSynchFacadeC::sender(&request);
    if (requester != OsLibDeviceSynchFacadeC::getCurrentPid()) ace->setDtmfReplyProcessId(requester);
    // A later media set-up of the phone starts it again.
    if (isIpPort(*this, port.portRef))
        object->setDtmfReceiver(port.portRef, port.channel, request->process,
                                SmPortReferenceC(request->reportPortRef), request->reportChannel, request->flag1,
                                request->flag2);
    return true;
}

bool CrSwiMgrC::stopDtmfReceiver(CrConErrorC& result, PortS const& port)
{
    recordEndpoint(SwitchMonSwiMgrStopDtmfReceiver, unsigned(port.portRef), port.channel);
    CrSwiSwiObjC* object =
        endpointObjectOf(result, port, "Stop dtmf receiver aborted, could not find switch object, pRef:%03u,", false);
    if (object == nullptr) return false;
    if (!object->getLocal()) {
        auto* remote = newRemote<SwitchStopDtmfReceiverRec>(SwitchStopDtmfReceiverSig);
        if (remote == nullptr) return false;
        remote->portRef = static_cast<unsigned short>(object->getPhysPortRef());
        remote->channel = object->getPhysChannel();
        passedOnRecord(stopReceiverToNode, *object);
        auto* sig = reinterpret_cast<SigRec*>(remote);
        if (sendSigToRemoteNode(result, sig, object->getNodeId())) return true;
        crswi__mgrText("StopDtmfReceiverRemote failed");
        return false;
    }
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) return noReceiverAce(result, port, "Stop dtmf receiver aborted, switch object not found, pRef:%03u,");
    if (!ace->stopDtmfReceiver(result)) {
        crswi__portText("Stop dtmf receiver failed, pRef:%03u,", port, false);
        return false;
    }
    if (isIpPort(*this, port.portRef)) object->clearDtmfReceiver();
    return true;
}

namespace {

// Each MF record's passed-on record is four further.
const unsigned mfPassedOnStep = 4;

struct MfKindS {
    SwitchMonSwiMgrEnu record;
    MfTextsS texts;
};
const MfKindS mfToneStart{SwitchMonSwiMgrStartMfTone,
                          {"Start MF Tone aborted, switch object not found, pRef:%03u,",
                           "Start MF Tone aborted, ACE not found, pRef:%03u,", "Start MF Tone failed",
                           "StartMfToneRemote failed"}};
const MfKindS mfToneStop{SwitchMonSwiMgrStopMfTone,
                         {"Stop MF Tone aborted, switch object not found, pRef:%03u,",
                          "Stop MF Tone aborted, ACE not found, pRef:%03u,", "Stop MF Tone failed",
                          "StopMfToneRemote failed"}};
const MfKindS mfReceiverStart{SwitchMonSwiMgrStartMfReceiver,
                              {"Start MF Tone Receiver aborted, switch object not found, pRef:%03u,",
                               "Start MF Tone Receiver aborted, ACE not found, pRef:%03u,",
                               "Start MF Tone Receiver failed", "StartMfReceiverRemote failed"}};
const MfKindS mfReceiverStop{SwitchMonSwiMgrStopMfReceiver,
                             {"Stop MF Tone Receiver aborted, switch object not found, pRef:%03u,",
                              "Stop MF Tone Receiver aborted, ACE not found, pRef:%03u,", "Stop MF Tone Receiver failed",
                              "StopMfReceiverRemote failed"}};

// The MF request (port reference and 16-bit channel at 8 and 10) on the
// endpoint of its object, or a copy to the object's node.
template <typename OperationT>
bool mfRequest(CrSwiMgrC const& manager, CrConErrorC& result, SigRec* request, MfKindS const& kind,
               OperationT operation)
{
    auto const* mf = reinterpret_cast<SwitchStartMfToneRec const*>(request);
    const CrSwiMgrC::PortS port{SmPortReferenceC(mf->portRef), mf->channel};
    recordEndpoint(kind.record, unsigned(port.portRef), port.channel);
    CrSwiSwiObjC* object = endpointObjectOf(result, port, kind.texts.noObject, true);
    if (object == nullptr) return false;
    if (!object->getLocal()) {
        auto* copy = static_cast<SwitchStartMfToneRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request)));
        if (copy == nullptr) return false;
        copy->portRef = static_cast<unsigned short>(object->getPhysPortRef());
        copy->channel = static_cast<unsigned short>(object->getPhysChannel());
        passedOnRecord(unsigned(kind.record) + mfPassedOnStep, *object);
        auto* sig = reinterpret_cast<SigRec*>(copy);
        if (manager.sendSigToRemoteNode(result, sig, object->getNodeId())) return true;
        crswi__mgrText("%s", kind.texts.sendFailed);
        return false;
    }
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) {
        crswi__portText(kind.texts.noAce, port);
        return false;
    }
    if (operation(*ace)) return true;
    crswi__mgrText("%s", kind.texts.failed);
    return false;
}

}  // namespace

bool CrSwiMgrC::startMfTone(CrConErrorC& result, SigRec* request)
{
    auto* record = reinterpret_cast<SwitchStartMfToneRec*>(request);
    return mfRequest(*this, result, request, mfToneStart, [&](CrAceC& ace) { return ace.startMfTone(result, record); });
}

bool CrSwiMgrC::stopMfTone(CrConErrorC& result, SigRec* request)
{
    return mfRequest(*this, result, request, mfToneStop, [&](CrAceC& ace) { return ace.stopMfTone(result); });
}

bool CrSwiMgrC::startMfToneReceiver(CrConErrorC& result, SigRec* request)
{
    auto* record = reinterpret_cast<SwitchStartMfToneReceiverRec*>(request);
    return mfRequest(*this, result, request, mfReceiverStart, [&](CrAceC& ace) { return ace.startMfReceiver(result, record); });
}

bool CrSwiMgrC::stopMfToneReceiver(CrConErrorC& result, SigRec* request)
{
    return mfRequest(*this, result, request, mfReceiverStop, [&](CrAceC& ace) { return ace.stopMfReceiver(result); });
}

bool CrSwiMgrC::changeReceivingTS(CrConErrorC& result, SwitchMonChangeReceiveTsRec const* request) const
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    // The monitor writes the slot in its in-memory form.
    CrConTimeSlotC slot;
    static_assert(sizeof slot == sizeof request->slot, "the monitor's slot");
    memcpy(static_cast<void*>(&slot), request->slot, sizeof slot);
    CrAceC* ace = nullptr;
    CrConErrorC lookup;
    findAce(lookup, ace, port.portRef, port.channel);
    if (ace == nullptr) {
        crswi__portText("Change Receiving TS aborted, switch object not found, pRef:%03u,", port);
        result.setTimeslot(slot);
        return false;
    }
    if (ace->changeReceivingTS(result, slot)) return true;
    crswi__portText("Change Receiving TS failed, pRef:%03u,", port);
    return false;
}
