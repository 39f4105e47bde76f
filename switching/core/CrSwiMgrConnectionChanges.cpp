// Requests that change an existing connection: the connection's manager
// does the work once the id, the ports and the manager are found.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrConMgrC.h"

using PortS = CrSwiMgrC::PortS;

namespace {

const char addNotFound[] = "Add to conn aborted, Connection not found, connId = %p";

}  // namespace

CrConMgrC* CrSwiMgrC::findManager(CrConErrorC& result, std::uint32_t nodeId, std::uint32_t clientId,
                                  LookupTextsS const& texts, PortS const* port1, PortS const* port2)
{
    auto entry = myConnections.find(nodeId);
    if (entry == myConnections.end()) {
        crswi__mgrText(texts.noEntry, crswi__asPointer(nodeId));
        if (texts.noEntryIsError) result.setError(CrConErrorC::ConnIdNotFound);
        crswi__failed(result, clientId, port1, port2);
        return nullptr;
    }
    if (entry->second == nullptr) {
        if (texts.noManager != nullptr) crswi__mgrText(texts.noManager, nodeId);
        crswi__failed(result, clientId, port1, port2);
    }
    return entry->second;
}

bool CrSwiMgrC::startConferenceTone(CrConErrorC& result, std::uint32_t id)
{
    static const LookupTextsS texts{addNotFound, true, nullptr};
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Start conference tone aborted, connection id (%.8x) not found"))
        return false;
    crswi__mgrRecord(SwitchMonSwiMgrStartConferenceTone, nodeId, crswi__noPort);
    CrConMgrC* manager = findManager(result, nodeId, id, texts);
    if (manager == nullptr) return false;
    return manager->startConferenceTone(result) || crswi__failed(result, id);
}

bool CrSwiMgrC::addToConnection(CrConErrorC& result, std::uint32_t id, PortS const& port, unsigned short route1,
                                unsigned short route2)
{
    static const LookupTextsS texts{
        addNotFound, true, "Add to connection aborted, connection manager does not exist for brolConnId %08x "};
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Add to connection aborted, connection id (%.8x) not found")) return false;
    crswi__mgrRecord(SwitchMonSwiMgrAddToConnection, nodeId, port, crswi__noPort, route1, route2);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "Add to connection aborted, could not find switch object, pRef:%03u,"))
        return false;
    if (myConnections.count(nodeId) == 0) {
        findManager(result, nodeId, id, texts, &port);
        return false;
    }
    offerRoutes(result, nodeId, object, nullptr, route1, route2);
    if (crswi__twoRoutesLeft(result, route1, route2, nodeId)) return false;
    CrConMgrC* manager = findManager(result, nodeId, id, texts, &port);
    if (manager == nullptr) return false;
    return manager->addObject(result, *object, crswi__routeOf(route1, route2)) || crswi__failed(result, id, &port);
}

bool CrSwiMgrC::removeFromConnection(CrConErrorC& result, std::uint32_t id, PortS const& port)
{
    static const LookupTextsS texts{
        "Remove from conn aborted, Connection not found, connId = %p", true,
        "Remove from connection aborted, connection manager does not exist for brolConnId %08x "};
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Remove from connection aborted, connection id (%.8x) not found"))
        return false;
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object,
                           "Remove from connection aborted, could not find switch object, pRef:%03u,"))
        return false;
    if (myConnections.count(nodeId) == 0) {
        findManager(result, nodeId, id, texts, &port);
        return false;
    }
    crswi__mgrRecord(SwitchMonSwiMgrRemoveFromConnection, nodeId, port);
    CrConMgrC* manager = findManager(result, nodeId, id, texts, &port);
    if (manager == nullptr) return false;
    return manager->removeObject(result, *object) || crswi__failed(result, id, &port);
}

bool CrSwiMgrC::startCallWaiting(CrConErrorC& result, std::uint32_t id, PortS const& port)
{
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Start call waiting aborted, connection id (%.8x) not found"))
        return false;
    crswi__mgrRecord(SwitchMonSwiMgrStartCallWaiting, nodeId, port);
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "Start call waiting aborted, could not find switch object, pRef:%03u,"))
        return false;
    auto entry = myConnections.find(nodeId);
    if (entry == myConnections.end() || entry->second == nullptr) {
        crswi__mgrText("StartCallWaiting, Connection not found, connection = %p", crswi__asPointer(nodeId));
        result.setError(CrConErrorC::InvalidConnId);
        return crswi__failed(result, id);
    }
    return entry->second->startCallWaiting(result, *object);
}

bool CrSwiMgrC::stopCallWaiting(CrConErrorC& result, std::uint32_t id)
{
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Stop call waiting aborted, connection id (%.8x) not found")) return false;
    crswi__mgrRecord(SwitchMonSwiMgrStopCallWaiting, nodeId, crswi__noPort);
    auto entry = myConnections.find(nodeId);
    if (entry == myConnections.end() || entry->second == nullptr) {
        crswi__mgrText("StopCallWaiting, Connection not found, connection = %p", crswi__asPointer(nodeId));
        result.setError(CrConErrorC::InvalidConnId);
        return crswi__failed(result, id);
    }
    return entry->second->stopCallWaiting(result);
}

bool CrSwiMgrC::startIntrusion(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b, bool silent,
                               unsigned short route)
{
    static const LookupTextsS texts{
        addNotFound, true, "Start intrusion aborted, connection manager does not exist for brolConnId %08x "};
    char const* noObject = "Start intrusion aborted, could not find switch object, pRef:%03u,";
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Stop intrusion aborted, connection id (%.8x) not found")) return false;
    crswi__mgrRecord(silent ? SwitchMonSwiMgrStartSilentIntrusion : SwitchMonSwiMgrStartIntrusion, nodeId, a, b,
                     route);
    CrSwiSwiObjC* intruder = nullptr;
    CrSwiSwiObjC* target = nullptr;
    if (!crswi__findObject(result, a, intruder, noObject)) return false;
    // Only the intruder is offered the route.
    unsigned short none = 0;
    offerRoutes(result, nodeId, intruder, nullptr, route, none);
    if (!crswi__findObject(result, b, target, noObject)) return false;
    CrConMgrC* manager = findManager(result, nodeId, id, texts, &a, &b);
    if (manager == nullptr) return false;
    return manager->startIntrusion(result, *intruder, *target, silent, route) || crswi__failed(result, id, &a, &b);
}

bool CrSwiMgrC::stopSilentIntrusion(CrConErrorC& result, std::uint32_t id)
{
    static const LookupTextsS texts{
        addNotFound, true, "Stop silent intrusion aborted, connection manager does not exist for brolConnId %08x "};
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Stop silent intrusion aborted, connection id (%.8x) not found"))
        return false;
    crswi__mgrRecord(SwitchMonSwiMgrStopSilentIntrusion, nodeId, crswi__noPort);
    CrConMgrC* manager = findManager(result, nodeId, id, texts);
    if (manager == nullptr) return false;
    return manager->stopSilentIntrusion(result) || crswi__failed(result, id);
}
