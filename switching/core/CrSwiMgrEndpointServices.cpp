// Tones, DTMF receivers and MF tones and receivers on the endpoint of a
// switch object of this node.

#include "CrSwiMgrC.h"

#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchServiceRecords.h"

#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>

namespace {

void record(SwitchMonSwiMgrEnu type, unsigned v1, unsigned v2, unsigned v3 = 0, unsigned v4 = 0)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(type, v1, v2, v3, v4, 0, 0);
}

// The text with the port reference, then the channel in three digits or as
// it is.
void portText(char const* format, CrSwiMgrC::PortS const& port, bool threeDigits = true)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    char line[160];
    snprintf(line, sizeof line, format, unsigned(port.portRef));
    crswi__mgrText(threeDigits ? "%s%03u" : "%s%u", line, port.channel);
}

// The switch object of the port, null after the text when there is none.
CrSwiSwiObjC* objectOf(CrConErrorC& result, CrSwiMgrC::PortS const& port, char const* missing, bool threeDigits)
{
    CrSwiSwiObjC* object = nullptr;
    if (CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, port.portRef, port.channel, object)) return object;
    portText(missing, port, threeDigits);
    return nullptr;
}

CrAceC* localAceOf(CrSwiSwiObjC const& object) { return object.getLocal() ? object.getAcePtr() : nullptr; }

struct MfTextsS {
    char const* noObject;
    char const* noAce;
    char const* failed;
};

}  // namespace

CrAceC* crswi__localAce(CrConErrorC& result, CrSwiMgrC::PortS const& port, char const* noObject, char const* noAce)
{
    CrSwiSwiObjC* object = objectOf(result, port, noObject, true);
    if (object == nullptr) return nullptr;
    CrAceC* ace = localAceOf(*object);
    if (ace == nullptr) portText(noAce, port);
    return ace;
}

bool CrSwiMgrC::startTone(CrConErrorC& result, PortS const& port, CrToneEnum tone, unsigned short routeId)
{
    record(SwitchMonSwiMgrStartTone, unsigned(tone), unsigned(port.portRef), port.channel, routeId);
    CrSwiSwiObjC* object = objectOf(result, port, "Start tone aborted, could not find switch object, pRef:%03u,", true);
    if (object == nullptr) return false;
    const bool toneOn = object->getLocal() && object->getAcePtr() != nullptr && object->getAcePtr()->getToneConnected();
    if (!toneOn && !mySatellite && routeId != 0 && connectIpPhone(result, *object, routeId, 0, CrT38DirectionUndef))
        routeId = 0;
    CrAceC* ace = localAceOf(*object);
    if (ace == nullptr) {
        portText("Start tone aborted, switch object not found, pRef:%03u,", port);
        result.setTone(tone);
        return false;
    }
    if (ace->startTone(result, tone)) return true;
    portText("Start tone aborted, could not start tone, pRef:%03u,", port);
    return false;
}

bool CrSwiMgrC::stopTone(CrConErrorC& result, PortS const& port)
{
    record(SwitchMonSwiMgrStopTone, unsigned(port.portRef), port.channel);
    char const* missing = "Stop tone aborted, switch object not found, pRef:%03u,";
    CrSwiSwiObjC* object = objectOf(result, port, missing, true);
    if (object == nullptr) return false;
    CrAceC* ace = localAceOf(*object);
    if (ace == nullptr) {
        portText(missing, port);
        return false;
    }
    if (ace->stopTone(result)) return true;
    portText("Stop tone aborted, could not stop tone, pRef:%03u,", port);
    return false;
}

bool CrSwiMgrC::startDtmfReceiver(CrConErrorC& result, SwitchStartDtmfReceiverRec* request)
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    record(SwitchMonSwiMgrStartDtmfReceiver, unsigned(port.portRef), port.channel);
    CrSwiSwiObjC* object =
        objectOf(result, port, "Start DTMF receiver aborted, could not find switch object, pRef:%03u,", false);
    if (object == nullptr) return false;
    CrAceC* ace = localAceOf(*object);
    if (ace == nullptr) {
        portText("Start dtmf receiver aborted, switch object not found, pRef:%03u,", port, false);
        result.setError(CrConErrorC::InternalError);
        result.setPortRefChannel1(port.portRef, port.channel);
        return false;
    }
    // A satellite reports with the port its master named.
    if (!mySatellite) {
        request->reportPortRef = request->portRef;
        request->reportChannel = request->channel;
    }
    if (ace->startDtmfReceiver(result, port.portRef, port.channel, request->process,
                               SmPortReferenceC(request->reportPortRef), request->reportChannel, request->flag1,
                               request->flag2, false)) {
        // Reply process 1 means the requester; nothing else names it.
        ace->setDtmfReplyProcessId(OsLibDeviceSynchFacadeC::sender(&request));
        return true;
    }
    crswi__mgrText("Start dtmf receiver failed");
    return false;
}

bool CrSwiMgrC::stopDtmfReceiver(CrConErrorC& result, PortS const& port)
{
    record(SwitchMonSwiMgrStopDtmfReceiver, unsigned(port.portRef), port.channel);
    CrSwiSwiObjC* object =
        objectOf(result, port, "Stop dtmf receiver aborted, could not find switch object, pRef:%03u,", false);
    if (object == nullptr) return false;
    CrAceC* ace = localAceOf(*object);
    if (ace == nullptr) {
        portText("Stop dtmf receiver aborted, switch object not found, pRef:%03u,", port, false);
        result.setError(CrConErrorC::InternalError);
        result.setPortRefChannel1(port.portRef, port.channel);
        return false;
    }
    if (ace->stopDtmfReceiver(result)) return true;
    portText("Stop dtmf receiver failed, pRef:%03u,", port, false);
    return false;
}

namespace {

struct MfKindS {
    SwitchMonSwiMgrEnu record;
    MfTextsS texts;
};
const MfKindS mfToneStart{SwitchMonSwiMgrStartMfTone,
                          {"Start MF Tone aborted, switch object not found, pRef:%03u,",
                           "Start MF Tone aborted, ACE not found, pRef:%03u,", "Start MF Tone failed"}};
const MfKindS mfToneStop{SwitchMonSwiMgrStopMfTone,
                         {"Stop MF Tone aborted, switch object not found, pRef:%03u,",
                          "Stop MF Tone aborted, ACE not found, pRef:%03u,", "Stop MF Tone failed"}};
const MfKindS mfReceiverStart{SwitchMonSwiMgrStartMfReceiver,
                              {"Start MF Tone Receiver aborted, switch object not found, pRef:%03u,",
                               "Start MF Tone Receiver aborted, ACE not found, pRef:%03u,",
                               "Start MF Tone Receiver failed"}};
const MfKindS mfReceiverStop{SwitchMonSwiMgrStopMfReceiver,
                             {"Stop MF Tone Receiver aborted, switch object not found, pRef:%03u,",
                              "Stop MF Tone Receiver aborted, ACE not found, pRef:%03u,", "Stop MF Tone Receiver failed"}};

// The MF request (port reference and 16-bit channel at 8 and 10) on the
// endpoint of its object.
template <typename OperationT>
bool mfRequest(CrConErrorC& result, SigRec const* request, MfKindS const& kind, OperationT operation)
{
    auto const* mf = reinterpret_cast<SwitchStartMfToneRec const*>(request);
    const CrSwiMgrC::PortS port{SmPortReferenceC(mf->portRef), mf->channel};
    record(kind.record, unsigned(port.portRef), port.channel);
    CrAceC* ace = crswi__localAce(result, port, kind.texts.noObject, kind.texts.noAce);
    if (ace == nullptr) return false;
    if (operation(*ace)) return true;
    crswi__mgrText("%s", kind.texts.failed);
    return false;
}

}  // namespace

bool CrSwiMgrC::startMfTone(CrConErrorC& result, SigRec* request)
{
    auto* record = reinterpret_cast<SwitchStartMfToneRec*>(request);
    return mfRequest(result, request, mfToneStart, [&](CrAceC& ace) { return ace.startMfTone(result, record); });
}

bool CrSwiMgrC::stopMfTone(CrConErrorC& result, SigRec* request)
{
    return mfRequest(result, request, mfToneStop, [&](CrAceC& ace) { return ace.stopMfTone(result); });
}

bool CrSwiMgrC::startMfToneReceiver(CrConErrorC& result, SigRec* request)
{
    auto* record = reinterpret_cast<SwitchStartMfToneReceiverRec*>(request);
    return mfRequest(result, request, mfReceiverStart, [&](CrAceC& ace) { return ace.startMfReceiver(result, record); });
}

bool CrSwiMgrC::stopMfToneReceiver(CrConErrorC& result, SigRec* request)
{
    return mfRequest(result, request, mfReceiverStop, [&](CrAceC& ace) { return ace.stopMfReceiver(result); });
}
