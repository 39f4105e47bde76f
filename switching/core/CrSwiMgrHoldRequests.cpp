// Hold and retrieve, with activate and deactivate as their forms for the
// whole connection.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrConMgrC.h"

#include <cstdio>

using PortS = CrSwiMgrC::PortS;

namespace {

void heldText(char const* head, std::uint32_t nodeId, PortS const& port)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    char line[160];
    snprintf(line, sizeof line, head, nodeId);
    crswi__mgrText("%s %03u,%03u", line, unsigned(static_cast<unsigned short>(port.portRef)), port.channel);
}

}  // namespace

bool CrSwiMgrC::hold(CrConErrorC& result, std::uint32_t id, PortS const& port)
{
    static const LookupTextsS texts{"Hold aborted, Connection mgr not found, connId = %p", false,
                                    "Hold aborted, connection manager does not exist for brolConnId %08x "};
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Hold aborted, brol connection id (%.8x) not found")) return false;
    const bool whole = port.portRef.isUndef();
    crswi__mgrRecord(whole ? SwitchMonSwiMgrDeactivate : SwitchMonSwiMgrHold, nodeId, port);
    CrConMgrC* manager = findManager(result, nodeId, id, texts, &port);
    if (manager == nullptr) return false;
    CrSwiSwiObjC* holder = nullptr;
    if (!whole && !crswi__findObject(result, port, holder, "Hold aborted, could not find switch object, pRef:%03u,"))
        return false;
    if (manager->hold(result, nodeId, holder)) return true;
    heldText("Hold aborted, could not hold connection, ConnId %08x, pRef: ", nodeId, port);
    return crswi__failed(result, id);
}

bool CrSwiMgrC::externalHold(CrConErrorC& result, std::uint32_t id, PortS const& port)
{
    static const LookupTextsS texts{
        "External hold aborted, Connection mgr not found, connId = %p", false,
        "External hold aborted, connection manager does not exist for brolConnId %08x "};
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "External hold aborted, brol connection id (%.8x) not found"))
        return false;
    crswi__mgrRecord(SwitchMonSwiMgrExternalHold, nodeId, port);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "External hold aborted, could not find switch object, pRef:%03u,"))
        return false;
    CrConMgrC* manager = findManager(result, nodeId, id, texts, &port);
    if (manager == nullptr) return false;
    if (manager->externalHold(result, nodeId, *object)) return true;
    heldText("External hold aborted, could not hold connection, ConnId %010u, pRef: ", nodeId, port);
    return crswi__failed(result, id);
}

bool CrSwiMgrC::retrieve(CrConErrorC& result, std::uint32_t id, unsigned short route1, unsigned short route2,
                         bool activate)
{
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Retrieve aborted, brol connection id (%.8x) not found")) return false;
    crswi__mgrRecord(activate ? SwitchMonSwiMgrActivate : SwitchMonSwiMgrRetrieve, nodeId, crswi__noPort,
                     crswi__noPort, route1, route2);
    auto entry = myConnections.find(nodeId);
    if (entry == myConnections.end()) {
        crswi__mgrText("Retrieve aborted, Connection not found, connectionId = %p", crswi__asPointer(nodeId));
        return false;
    }
    bindRoutes(result, nodeId, route1, route2);
    if (crswi__twoRoutesLeft(result, route1, route2, nodeId)) return false;
    if (entry->second == nullptr) {
        crswi__mgrText("Retrieve from connection aborted, connection manager does not exist for brolConnId %08x ",
                       nodeId);
        return crswi__failed(result, id);
    }
    if (entry->second->retrieve(result, crswi__routeOf(route1, route2), activate)) return true;
    crswi__mgrText("Retrieve aborted, could not retrieve connection, ConnId %010u", nodeId);
    return false;
}

bool CrSwiMgrC::externalRetrieve(CrConErrorC& result, std::uint32_t id, PortS const& port, unsigned short route1,
                                 unsigned short route2)
{
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "External retrieve aborted, brol connection id (%.8x) not found"))
        return false;
    crswi__mgrRecord(SwitchMonSwiMgrExternalRetrieve, nodeId, port, crswi__noPort, route1, route2);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "Stop handsfree retreive, could not find switch object, pRef:%03u,"))
        return false;
    auto entry = myConnections.find(nodeId);
    if (entry == myConnections.end()) {
        crswi__mgrText("External Retrieve aborted, Connection not found, connectionId = %p", crswi__asPointer(nodeId));
        return false;
    }
    bindRoutes(result, nodeId, route1, route2);
    if (crswi__twoRoutesLeft(result, route1, route2, nodeId)) return false;
    if (entry->second == nullptr) {
        crswi__mgrText("External retrieve aborted, connection manager does not exist for brolConnId %08x ", nodeId);
        return crswi__failed(result, id);
    }
    if (entry->second->externalRetrieve(result, *object, crswi__routeOf(route1, route2))) return true;
    crswi__mgrText("External Retrieve aborted, could not retrieve connection, ConnId %010u", nodeId);
    return false;
}

bool CrSwiMgrC::activate(CrConErrorC& result, std::uint32_t id, unsigned short route1, unsigned short route2)
{
    return retrieve(result, id, route1, route2, true);
}

bool CrSwiMgrC::deactivate(CrConErrorC& result, std::uint32_t id)
{
    return hold(result, id, crswi__noPort);
}
