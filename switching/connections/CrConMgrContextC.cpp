#include "CrConMgrContextC.h"

#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <algorithm>

namespace {

template <typename T>
T* cursorAt(std::vector<T*> const& list, std::size_t at)
{
    return at < list.size() ? list[at] : nullptr;
}

template <typename Map>
typename Map::mapped_type cursorAt(Map const& map, typename Map::iterator at)
{
    return at == map.end() ? nullptr : at->second;
}

bool matches(CrSwiSwiObjC const* object, SmPortReferenceC const& portRef, unsigned channel)
{
    return object->getPortRef() == portRef && object->getChannel() == channel;
}

void removeFirstMatch(std::vector<CrSwiSwiObjC*>& list, SmPortReferenceC const& portRef, unsigned channel)
{
    auto found = std::find_if(list.begin(), list.end(),
                              [&](CrSwiSwiObjC const* object) { return matches(object, portRef, channel); });
    if (found != list.end()) list.erase(found);
}

}  // namespace

CrConMgrContextC::~CrConMgrContextC()
{
    for (auto& node : myNodes) delete node.second;
    for (auto& part : myIntranodeCons) delete part.second;
    for (auto& route : myRoutes) delete route.second;
    myNodes.clear();
    myIntranodeCons.clear();
    myRoutes.clear();
    myEndpoints.clear();
    myWaypoints.clear();
}

bool CrConMgrContextC::countOnNode(CrConErrorC& result, CrSwiSwiObjC* object, char const* what)
{
    CrConMgrNodeC* node = getNode(object->getNodeId());
    if (node != nullptr ? node->addSwiObj(object) : createNode(object->getNodeId(), object) != nullptr) return true;
    crcon__traceError("Failed to %s, could not %s", what, node != nullptr ? "add swi obj to node" : "create node");
    crcon__report(MaSysSevEnuC::Warning, 20231, 0, 0, 0);
    result.setError(CrConErrorC::InternalError);
    result.setNodeId(object->getNodeId());
    result.setPortRefChannel1(object->getPortRef(), object->getChannel());
    return false;
}

bool CrConMgrContextC::createEndpointSwiObj(CrConErrorC& result, CrSwiSwiObjC* object)
{
    myEndpoints.push_back(object);
    if (countOnNode(result, object, "createEndpointSwiObj")) return true;
    myEndpoints.pop_back();
    return false;
}

CrSwiSwiObjC* CrConMgrContextC::createWaypointSwiObj(CrConErrorC& result, SmPortReferenceC const& portRef,
                                                     unsigned channel, SmPortInterfaceTypeC const& portType)
{
    CrSwiSwiObjContainerC& registry = CrSwiSwiObjContainerC::getInstance();
    CrSwiSwiObjC* object = registry.findSwitchObject(portRef, channel);
    if (object != nullptr) {
        CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr("Reusing existing switch object"));
    } else {
        object = new CrSwiSwiObjC(portRef, channel, portType);
        registry.storeSwitchObject(portRef, channel, object);
    }
    myWaypoints.push_back(object);
    if (countOnNode(result, object, "createWemSwiObj")) return object;
    myWaypoints.pop_back();
    return nullptr;
}

CrSwiSwiObjC* CrConMgrContextC::findSwitchObject(SmPortReferenceC const& portRef, unsigned channel) const
{
    for (auto const* list : {&myEndpoints, &myWaypoints})
        for (CrSwiSwiObjC* object : *list)
            if (matches(object, portRef, channel)) return object;
    return nullptr;
}

bool CrConMgrContextC::isWaypointSwiObj(SmPortReferenceC const& portRef, unsigned channel) const
{
    return std::any_of(myWaypoints.begin(), myWaypoints.end(),
                       [&](CrSwiSwiObjC const* object) { return matches(object, portRef, channel); });
}

void CrConMgrContextC::removeEndpointSwiObj(SmPortReferenceC const& portRef, unsigned channel)
{
    removeFirstMatch(myEndpoints, portRef, channel);
}

void CrConMgrContextC::removeWaypointSwiObj(SmPortReferenceC const& portRef, unsigned channel)
{
    removeFirstMatch(myWaypoints, portRef, channel);
}

void CrConMgrContextC::deleteSwitchObject(SmPortReferenceC const& portRef, unsigned channel, bool waypoint)
{
    CrSwiSwiObjC* object = findSwitchObject(portRef, channel);
    if (object == nullptr) return;
    if (CrConMgrNodeC* node = getNode(object->getNodeId())) node->removeSwiObj(object);
    if (waypoint)
        removeWaypointSwiObj(portRef, channel);
    else
        removeEndpointSwiObj(portRef, channel);
}

void CrConMgrContextC::forgetSwiObj(CrSwiSwiObjC const* object)
{
    for (auto* list : {&myEndpoints, &myWaypoints}) {
        for (auto at = std::find(list->begin(), list->end(), object); at != list->end();
             at = std::find(list->begin(), list->end(), object)) {
            if (CrConMgrNodeC* node = getNode(object->getNodeId())) node->removeSwiObj(*at);
            list->erase(at);
        }
    }
    for (auto& part : myIntranodeCons)
        while (part.second->listsSwiObj(object)) part.second->removeSwiObj(object);
    for (auto& route : myRoutes) {
        if (route.second->get1stWaypoint() == object) route.second->set1stWaypoint(nullptr);
        if (route.second->get2ndWaypoint() == object) route.second->set2ndWaypoint(nullptr);
    }
}

CrSwiSwiObjC* CrConMgrContextC::getFirstEndpoint() { return cursorAt(myEndpoints, myEndpointIter = 0); }
CrSwiSwiObjC* CrConMgrContextC::getNextEndpoint()
{
    if (myEndpointIter < myEndpoints.size()) ++myEndpointIter;
    return cursorAt(myEndpoints, myEndpointIter);
}
CrSwiSwiObjC* CrConMgrContextC::getFirstWaypoint() { return cursorAt(myWaypoints, myWaypointIter = 0); }
CrSwiSwiObjC* CrConMgrContextC::getNextWaypoint()
{
    if (myWaypointIter < myWaypoints.size()) ++myWaypointIter;
    return cursorAt(myWaypoints, myWaypointIter);
}
CrConMgrNodeC* CrConMgrContextC::getFirstNode() { return cursorAt(myNodes, myNodeIter = myNodes.begin()); }
CrConMgrNodeC* CrConMgrContextC::getNextNode()
{
    if (myNodeIter != myNodes.end()) ++myNodeIter;
    return cursorAt(myNodes, myNodeIter);
}
CrConMgrIntranodeConC* CrConMgrContextC::getFirstIntranodeCon()
{
    return cursorAt(myIntranodeCons, myIntranodeIter = myIntranodeCons.begin());
}
CrConMgrIntranodeConC* CrConMgrContextC::getNextIntranodeCon()
{
    if (myIntranodeIter != myIntranodeCons.end()) ++myIntranodeIter;
    return cursorAt(myIntranodeCons, myIntranodeIter);
}
CrConMgrRouteC* CrConMgrContextC::getFirstRoute() { return cursorAt(myRoutes, myRouteIter = myRoutes.begin()); }
CrConMgrRouteC* CrConMgrContextC::getNextRoute()
{
    if (myRouteIter != myRoutes.end()) ++myRouteIter;
    return cursorAt(myRoutes, myRouteIter);
}

CrConMgrNodeC* CrConMgrContextC::createNode(ArNodeIdC const& nodeId, CrSwiSwiObjC* object)
{
    auto* node = new CrConMgrNodeC(nodeId);
    if (!myNodes.emplace(static_cast<unsigned short>(nodeId), node).second) {
        crcon__traceError("Failed to createNode, could not insert into container");
        crcon__report(MaSysSevEnuC::Warning, 20231, 0, 0, 0);
        delete node;
        return nullptr;
    }
    node->addSwiObj(object);
    return node;
}

CrConMgrNodeC* CrConMgrContextC::getNode(ArNodeIdC const& nodeId) const
{
    auto found = myNodes.find(static_cast<unsigned short>(nodeId));
    return found == myNodes.end() ? nullptr : found->second;
}

void CrConMgrContextC::removeNode(ArNodeIdC const& nodeId)
{
    auto found = myNodes.find(static_cast<unsigned short>(nodeId));
    if (found == myNodes.end()) return;
    if (myNodeIter == found) myNodeIter = myNodes.end();
    delete found->second;
    myNodes.erase(found);
}

CrConMgrIntranodeConC* CrConMgrContextC::createIntranodeCon(unsigned& id)
{
    const unsigned lastPart = 254;
    for (unsigned k = 1; k <= lastPart; ++k) {
        const unsigned partId = id + k;
        if (myIntranodeCons.count(partId) != 0) continue;
        auto* part = new CrConMgrIntranodeConC(partId);
        myIntranodeCons.emplace(partId, part);
        id = partId;
        return part;
    }
    crcon__traceSwiMgrError("Failed to allocate new intra ConnectionId");
    return nullptr;
}

void CrConMgrContextC::deleteIntranodeCon(unsigned id)
{
    auto found = myIntranodeCons.find(id);
    if (found == myIntranodeCons.end()) {
        crcon__traceError("Failed to delete intraConn, intraConnId %06x not found in context", id);
        return;
    }
    if (myIntranodeIter == found) myIntranodeIter = myIntranodeCons.end();
    delete found->second;
    myIntranodeCons.erase(found);
}

CrConMgrIntranodeConC* CrConMgrContextC::getIntranodeConFromSwiObj(CrSwiSwiObjC const* object)
{
    for (CrConMgrIntranodeConC* part = getFirstIntranodeCon(); part != nullptr; part = getNextIntranodeCon())
        if (part->getNodeId() == object->getNodeId() && part->listsSwiObj(object)) return part;
    return nullptr;
}

CrConMgrRouteC* CrConMgrContextC::createRoute(unsigned short routeId, MrRouteTypeEnu type)
{
    auto* route = new CrConMgrRouteC(routeId, type);
    if (!myRoutes.emplace(routeId, route).second) {
        crcon__traceError("Failed to createRoute, could not insert into container");
        crcon__report(MaSysSevEnuC::Warning, 20231, 0, 0, 0);
        delete route;
        return nullptr;
    }
    return route;
}

void CrConMgrContextC::deleteRoute(unsigned short routeId)
{
    auto found = myRoutes.find(routeId);
    if (found == myRoutes.end()) {
        crcon__traceError("Failed to deleteRoute, could not find route");
        crcon__report(MaSysSevEnuC::Warning, 20231, routeId, 0, 0);
        return;
    }
    if (myRouteIter == found) myRouteIter = myRoutes.end();
    delete found->second;
    myRoutes.erase(found);
}

CrConMgrRouteC* CrConMgrContextC::getRouteFromWaypoint(CrSwiSwiObjC const* object)
{
    for (CrConMgrRouteC* route = getFirstRoute(); route != nullptr; route = getNextRoute())
        if (route->get1stWaypoint() == object || route->get2ndWaypoint() == object) return route;
    return nullptr;
}
