// DTMF jobs, their step timers and the digits the DSP detectors decode go
// to the endpoint that owns them; a job for another node's port goes there
// itself, unless an IP phone can send the digits as telephone events here.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchServiceRecords.h"

#include "CrAceAnalogC.h"
#include "CrAceC.h"
#include "CrAceIpPhoneC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "DspEventRecords.h"
#include "DspIpMediaEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

#include <cstring>
#include <string>

namespace {

void recordDtmf(SwitchMonSwiMgrEnu type, unsigned v1, unsigned v2, unsigned v3, char const* text = nullptr)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(type, v1, v2, v3, 0, 0, 0, text);
}

// The digits of a job request for the trace, within its buffer.
std::string digitsOf(SwitchDtmfRec* request)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&request);
    const unsigned at = offsetof(SwitchDtmfRec, digits);
    return size > at ? std::string(request->digits, strnlen(request->digits, size - at)) : std::string();
}

const unsigned jobToNode = 99, killToNode = 101;
// The DECT handsets' port: its objects name their node themselves.
const unsigned short handsetPort = 4094;

// The object of a job request; null after the text.
CrSwiSwiObjC* jobObject(SwitchDtmfRec const* request, char const* missing)
{
    CrConErrorC result;
    CrSwiSwiObjC* object = nullptr;
    const CrSwiMgrC::PortS port{SmPortReferenceC(request->portRef), request->channel};
    return crswi__findObject(result, port, object, missing) ? object : nullptr;
}

// The object's endpoint; null after the text (port reference and channel).
CrAceC* jobAce(SwitchDtmfRec const* request, CrSwiSwiObjC const& object, char const* missing)
{
    CrAceC* ace = object.getAcePtr();
    if (ace == nullptr) crswi__mgrText(missing, unsigned(request->portRef), unsigned(request->channel));
    return ace;
}

// The request itself to the node of its port, as the requester's job there;
// the node's completion comes back here for the requester.
void sendJob(CrSwiMgrC const& manager, SwitchDtmfRec*& request, CrSwiSwiObjC const& object, unsigned passedOn,
             char const* failed)
{
    const SmPortReferenceC portRef(request->portRef);
    const ArNodeIdC node =
        portRef == handsetPort ? object.getNodeId() : SmAllAsynchFacadeC::sendAndWaitGetNodeId(portRef);
    if (passedOn != 0)
        recordDtmf(SwitchMonSwiMgrEnu(passedOn), static_cast<unsigned short>(node), request->portRef, request->channel,
               digitsOf(request).c_str());
    request->requester = OsLibDeviceSynchFacadeC::sender(&request);
    request->flag = false;
    CrConErrorC result;
    auto* sig = reinterpret_cast<SigRec*>(request);
    if (!manager.sendSigToRemoteNode(result, sig, node)) crswi__mgrText("%s", failed);
    request = reinterpret_cast<SwitchDtmfRec*>(sig);
}

// An IP phone or trunk of another node: its own endpoint takes a start
// when it sends telephone events (done), else the request names the
// physical port. False when the request ends here.
bool ipPortJob(CrSwiMgrC const& manager, SwitchDtmfRec* request, CrSwiSwiObjC const& object, char const* missing,
               bool start, bool& done)
{
    done = false;
    const SmPortReferenceC portRef(request->portRef);
    if (!manager.isIpPhone(portRef) && !manager.isIpTrunk(portRef)) return true;
    CrAceC* ace = jobAce(request, object, missing);
    if (ace == nullptr) return false;
    if (start) {
        auto const* phone = dynamic_cast<CrAceIpPhoneC const*>(ace);
        done = phone != nullptr && phone->rfc2833Supported();
        if (done) {
            ace->dtmfStartJob(request);
            return true;
        }
    } else {
        ace->dtmfKillJob();
    }
    request->portRef = static_cast<unsigned short>(object.getPhysPortRef());
    request->channel = object.getPhysChannel();
    return true;
}

}  // namespace

void CrSwiMgrC::dtmfStartJob(SwitchDtmfRec*& request)
{
    recordDtmf(SwitchMonSwiMgrDtmfJob, request->portRef, request->channel, 0, digitsOf(request).c_str());
    char const* missing = "Start dtmf job aborted, switch object not found, pRef:%03u,%03u";
    CrSwiSwiObjC* object = jobObject(request, "Start dtmf job aborted, switch object not found, pRef:%03u,");
    if (object == nullptr) return;
    if (object->getLocal()) {
        CrAceC* ace = jobAce(request, *object, missing);
        if (ace != nullptr) ace->dtmfStartJob(request);
        return;
    }
    bool done = false;
    if (!ipPortJob(*this, request, *object, missing, true, done) || done) return;
    sendJob(*this, request, *object, jobToNode, "Remote send dtmf aborted, Link Handler failed");
}

void CrSwiMgrC::dtmfKillJob(SwitchDtmfRec*& request)
{
    char const* missing = "Kill dtmf job aborted, switch object not found, pRef:%03u,%03u";
    CrSwiSwiObjC* object = jobObject(request, "Kill dtmf job aborted, switch object not found, pRef:%03u,");
    if (object == nullptr) return;
    if (object->getLocal()) {
        CrAceC* ace = jobAce(request, *object, missing);
        if (ace == nullptr) return;
        const ArNodeIdC node = SmAllAsynchFacadeC::sendAndWaitGetNodeId(SmPortReferenceC(request->portRef));
        recordDtmf(SwitchMonSwiMgrKillDtmfJob, static_cast<unsigned short>(node), request->portRef, request->channel);
        ace->dtmfKillJob();
        return;
    }
    recordDtmf(SwitchMonSwiMgrEnu(killToNode), request->portRef, request->channel, 0);
    bool done = false;
    if (!ipPortJob(*this, request, *object, missing, false, done)) return;
    sendJob(*this, request, *object, 0, "Remote stop dtmf aborted, Link Handler failed");
}

void CrSwiMgrC::dtmfTmoExpired(SwitchDtmfTmoRec* timer) const
{
    CrConErrorC result;
    CrAceC* ace = nullptr;
    findAce(result, ace, SmPortReferenceC(timer->portRef), timer->channel);
    if (ace == nullptr) {
        crswi__mgrText("Dtmf tmo aborted, switch object not found, pRef:%03u,%03u", unsigned(timer->portRef),
                       unsigned(timer->channel));
        return;
    }
    recordDtmf(SwitchMonSwiMgrDtmfTmo, timer->portRef, timer->channel, 0);
    ace->dtmfTmoExpired(timer);
}

void CrSwiMgrC::treatDecodedDtmfSign(DspToneDecodedRec* event)
{
    const SmPortReferenceC portRef(static_cast<unsigned short>(unsigned(event->signalId1)));
    const unsigned channel = event->signalId2;
    CrSwiSwiObjC* object = CrSwiSwiObjContainerC::getInstance().findSwitchObject(portRef, channel);
    CrAceC* ace = object != nullptr ? object->getAcePtr() : nullptr;
    if (ace == nullptr) {
        CrAceAnalogC* analog = nullptr;
        if (findInAnalogContainer(portRef, analog)) ace = analog;
    }
    if (ace == nullptr) {
        crswi__mgrText("Treat Decoded Dtmf Sign aborted, switch object not found, pRef:%03u,%u", unsigned(portRef),
                       channel);
        return;
    }
    recordDtmf(SwitchMonSwiMgrDecodedDtmf, unsigned(portRef), channel, event->toneCode);
    ace->treatDecodedDtmfSign(event);
}

namespace {

// A telephone event, from the DSP or the IP side, to the endpoint of its
// port's object.
template <typename EventT>
void telephoneEvent(SmPortReferenceC const& portRef, unsigned channel, unsigned event, EventT deliver)
{
    CrSwiSwiObjC* object = CrSwiSwiObjContainerC::getInstance().findSwitchObject(portRef, channel);
    CrAceC* ace = object != nullptr ? object->getAcePtr() : nullptr;
    if (ace == nullptr) {
        crswi__mgrText("Treat Detected RFC4733 event aborted, switch object not found, pRef:%03u,%u",
                       unsigned(portRef), channel);
        return;
    }
    recordDtmf(SwitchMonSwiMgrTelephoneEvent, unsigned(portRef), channel, event);
    deliver(*ace);
}

}  // namespace

void CrSwiMgrC::treatDetectedRFC4733Event(DspRFC4733EventRec* event)
{
    telephoneEvent(SmPortReferenceC(static_cast<unsigned short>(unsigned(event->signalId1))), event->signalId2,
                   event->event, [event](CrAceC& ace) { ace.treatDetectedRFC4733Event(event); });
}

void CrSwiMgrC::treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const* event)
{
    telephoneEvent(SmPortReferenceC(event->portRef), event->channel, event->event,
                   [event](CrAceC& ace) { ace.treatYagDetectedRFC4733Event(event); });
}
