// DTMF jobs, their step timers and the digits the DSP detectors decode go
// to the endpoint of this node that owns them.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchServiceRecords.h"

#include "CrAceAnalogC.h"
#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "DspEventRecords.h"
#include "DspIpMediaEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>
#include <string>

namespace {

void record(SwitchMonSwiMgrEnu type, unsigned v1, unsigned v2, unsigned v3, char const* text = nullptr)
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

// The endpoint of a job request's object of this node; null after the text.
CrAceC* localAce(SwitchDtmfRec* request, char const* missing)
{
    CrConErrorC result;
    const CrSwiMgrC::PortS port{SmPortReferenceC(request->portRef), request->channel};
    return crswi__localAce(result, port, missing, missing);
}

}  // namespace

void CrSwiMgrC::dtmfStartJob(SwitchDtmfRec*& request)
{
    record(SwitchMonSwiMgrDtmfJob, request->portRef, request->channel, 0, digitsOf(request).c_str());
    CrAceC* ace = localAce(request, "Start dtmf job aborted, switch object not found, pRef:%03u,");
    if (ace != nullptr) ace->dtmfStartJob(request);
}

void CrSwiMgrC::dtmfKillJob(SwitchDtmfRec*& request)
{
    CrAceC* ace = localAce(request, "Kill dtmf job aborted, switch object not found, pRef:%03u,");
    if (ace == nullptr) return;
    record(SwitchMonSwiMgrKillDtmfJob, static_cast<unsigned short>(CrSwiAsynchProxyC::getLocalNodeId()),
           request->portRef, request->channel);
    ace->dtmfKillJob();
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
    record(SwitchMonSwiMgrDtmfTmo, timer->portRef, timer->channel, 0);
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
    record(SwitchMonSwiMgrDecodedDtmf, unsigned(portRef), channel, event->toneCode);
    ace->treatDecodedDtmfSign(event);
}

void CrSwiMgrC::treatDetectedRFC4733Event(DspRFC4733EventRec* event)
{
    const SmPortReferenceC portRef(static_cast<unsigned short>(unsigned(event->signalId1)));
    const unsigned channel = event->signalId2;
    CrSwiSwiObjC* object = CrSwiSwiObjContainerC::getInstance().findSwitchObject(portRef, channel);
    CrAceC* ace = object != nullptr ? object->getAcePtr() : nullptr;
    if (ace == nullptr) {
        crswi__mgrText("Treat Detected RFC4733 event aborted, switch object not found, pRef:%03u,%u",
                       unsigned(portRef), channel);
        return;
    }
    record(SwitchMonSwiMgrTelephoneEvent, unsigned(portRef), channel, event->event);
    ace->treatDetectedRFC4733Event(event);
}
