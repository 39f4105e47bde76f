// A T.38 fax call forced a disconnect: the master finds the requester's
// connection of the port, a satellite hands the report to the master.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"

#include "CrAceC.h"
#include "CrConMgrC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "DspIpMediaEventRecords.h"
#include "HeapStr.h"

#include <cstdio>

namespace {

const unsigned t38Record = 85;

// The port the report stands for: the object of the physical port, or an
// IP phone's port behind its RTP endpoint.
CrSwiMgrC::PortS reportedPort(SwitchT38ForcedDisconnetS* request)
{
    CrSwiMgrC::PortS port{SmPortReferenceC(request->portReference), request->bChannel};
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObjectWithPhysPref(port.portRef, port.channel, object))
        return port;
    if (object->getPortRef() != port.portRef || object->getChannel() != port.channel) {
        port = {object->getPortRef(), object->getChannel()};
        crswi__portText("T38 Forced Disconnect: changed pRef:%03u,", unsigned(port.portRef), port.channel, true, CrMonSwiMonAsynchFacadeC::sendSwitchingNote);
    } else {
        CrAceC* ace = object->getAcePtr();
        CrAceC* peer = ace != nullptr && ace->getAcsType() == CrAcsTypeIPMediaSwitch ? ace->getPeerAceP() : nullptr;
        if (peer == nullptr) return port;
        port = {peer->getPortRef(), peer->getBChannel()};
        crswi__portText("T38 Forced Disconnect: changed tp peer pRef:%03u,", unsigned(port.portRef), port.channel, true, CrMonSwiMonAsynchFacadeC::sendSwitchingNote);
    }
    request->portReference = static_cast<unsigned short>(port.portRef);
    request->bChannel = port.channel;
    return port;
}

}  // namespace

std::uint32_t CrSwiMgrC::handleT38ForcedDisconnect(SwitchT38ForcedDisconnetS*& request)
{
    if (tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrEnu(t38Record), unsigned(request->portReference),
                                                   request->bChannel, 0, 0, 0, 0);
    const PortS port = reportedPort(request);
    CrSwiSwiObjContainerC& registry = CrSwiSwiObjContainerC::getInstance();
    if (mySatellite) {
        CrSwiSwiObjC* object = nullptr;
        CrConErrorC lookup;
        if (!registry.findSwitchObjectWithPhysPref(port.portRef, port.channel, object))
            registry.findSwitchObject(lookup, port.portRef, port.channel, object);
        CrAceC* ace = object != nullptr ? object->getAcePtr() : nullptr;
        if (ace != nullptr && ace->t38FaxToneDetConnected()) {
            crswi__mgrNote("%s", "T38 Forced Disconnect ignored because fax tone detector connected");
            return 0;
        }
        request->first = false;
        request->second = false;
        auto* sig = reinterpret_cast<SigRec*>(request);
        if (!sendSigToRemoteNode(lookup, sig, ArNodeIdC(0)))
            crswi__mgrText("T38 Forced Disconnect: failed to send event to master");
        // Sent or freed: the record is gone either way.
        request = nullptr;
        return 0;
    }
    for (auto const& entry : myConnections) {
        CrSwiSwiObjC* object = nullptr;
        if (entry.second == nullptr || !entry.second->containsSwiObj(port.portRef, port.channel, object)) continue;
        CrAceC* ace = object != nullptr ? object->getAcePtr() : nullptr;
        if (ace == nullptr) {
            crswi__mgrNote("%s", "T38 Forced Disconnect ignored because switchobject not valid");
            return 0;
        }
        if (request->second && ace->t38FaxToneDetConnected()) {
            crswi__mgrNote("%s", "T38 Forced Disconnect ignored because fax tone detector is connected");
            return 0;
        }
        if (tracingEnabled()) {
            char head[64];
            snprintf(head, sizeof head, "T38 Forced Disconnect: found connID %08x for pRef:", entry.first);
            char line[120];
            snprintf(line, sizeof line, "%s%03u,%03u", head, unsigned(port.portRef), port.channel);
            crswi__mgrNote("%s", line);
        }
        std::uint32_t clientId = 0;
        getClientConnId(entry.first, clientId);
        return clientId;
    }
    crswi__portText("T38 Forced Disconnect: could not find connID for pRef: %03u,", unsigned(port.portRef), port.channel, true, CrMonSwiMonAsynchFacadeC::sendSwitchingNote);
    return 0;
}
