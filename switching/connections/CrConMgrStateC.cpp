#include "CrConMgrStateC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrRouteC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrStateMachineC.h"
#include "CrConMgrStateTwoWayC.h"
#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"

bool CrConMgrStateC::notAllowed(CrConErrorC& result, Ctx const* context) const
{
    crcon__report(MaSysSevEnuC::Warning, 20232, 0, 0, 0);
    result.setError(CrConErrorC::WrongState);
    result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    result.setConnId(context->getConnId());
    return false;
}

bool CrConMgrStateC::hasTwoEndpoints(CrConErrorC& result, Ctx const* context, char const* text) const
{
    if (context->getNumOfEndpoints() == 2) return true;
    crcon__traceError("%s%03u", text, unsigned(context->getNumOfEndpoints()));
    result.setError(CrConErrorC::InternalError);
    result.setConnId(context->getConnId());
    result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    return false;
}

bool CrConMgrStateC::twoWay(CrConErrorC& result, Mgr*, Ctx* context, unsigned short) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::oneWay(CrConErrorC& result, Mgr*, Ctx* context, unsigned short) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::startOneWay(CrConErrorC& result, Mgr*, Ctx* context, CrSwiSwiObjC&) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::startTwoWay(CrConErrorC& result, Mgr*, Ctx* context) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::announcement(CrConErrorC& result, Mgr*, Ctx* context, unsigned short) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::addObject(CrConErrorC& result, Mgr*, Ctx* context, unsigned short) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::removeObject(CrConErrorC& result, Mgr*, Ctx* context, CrSwiSwiObjC&) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::externalHold(CrConErrorC& result, Mgr*, Ctx* context, unsigned, CrSwiSwiObjC&) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::externalRetrieve(CrConErrorC& result, Mgr*, Ctx* context, unsigned short) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::startIntrusion(CrConErrorC& result, Mgr*, Ctx* context, CrSwiSwiObjC&, CrSwiSwiObjC&,
                                    unsigned short, bool) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::stopSilentIntrusion(CrConErrorC& result, Mgr*, Ctx* context) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::startCallWaiting(CrConErrorC& result, Mgr*, Ctx* context, CrSwiSwiObjC&) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::stopCallWaiting(CrConErrorC& result, Mgr*, Ctx* context) const
{
    return notAllowed(result, context);
}
bool CrConMgrStateC::startConferenceTone(CrConErrorC& result, Mgr*, Ctx* context) const
{
    return notAllowed(result, context);
}

bool CrConMgrStateC::close(Mgr* mgr, Ctx* context) const
{
    deleteAllParts(context);
    deleteAllWaypoints(context);
    changeState(mgr, CrConMgrStateClosedC::getInstance());
    return true;
}

bool CrConMgrStateC::hold(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned, CrSwiSwiObjC* holder) const
{
    if (holder != nullptr) return notAllowed(result, context);
    return deactivate(result, mgr, context);
}

bool CrConMgrStateC::retrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short, bool flag) const
{
    if (!flag) return notAllowed(result, context);
    return activate(result, mgr, context);
}

bool CrConMgrStateC::activate(CrConErrorC& result, Mgr*, Ctx* context) const
{
    for (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon(); part != nullptr;
         part = context->getNextIntranodeCon())
        if (!intraActivate(result, context, part)) return false;
    return true;
}

bool CrConMgrStateC::deactivate(CrConErrorC& result, Mgr*, Ctx* context) const
{
    for (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon(); part != nullptr;
         part = context->getNextIntranodeCon())
        if (!intraDeactivate(result, context, part)) return false;
    return true;
}

void CrConMgrStateC::changeState(Mgr* mgr, CrConMgrStateC const* state) const { mgr->changeState(state); }

void CrConMgrStateC::deleteAllParts(Ctx* context) const
{
    while (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
}

void CrConMgrStateC::deleteAllWaypoints(Ctx* context) const
{
    while (CrSwiSwiObjC* waypoint = context->getFirstWaypoint()) deleteWaypoint(context, waypoint);
}

bool CrConMgrStateC::startTwoWayAgain(CrConErrorC& result, Mgr* mgr, Ctx* context, char const* text) const
{
    if (!hasTwoEndpoints(result, context, text)) return false;
    if (context->getNumOfNodes() == 1) {
        if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
        CrSwiSwiObjC* e1 = context->getFirstEndpoint();
        CrSwiSwiObjC* e2 = context->getNextEndpoint();
        if (!connectIntraTwoWay(result, context, context->getFirstNode(), e1, e2)) return false;
    } else {
        // One part on each node, over the waypoints already there.
        for (int side = 0; side < 2; ++side)
            if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
        if (!twoWayAcrossNodes(result, context)) return false;
    }
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}

CrSwiSwiObjC* CrConMgrStateC::lastEndpoint(Ctx* context) const
{
    CrSwiSwiObjC* last = nullptr;
    for (CrSwiSwiObjC* endpoint = context->getFirstEndpoint(); endpoint != nullptr;
         endpoint = context->getNextEndpoint())
        last = endpoint;
    return last;
}

bool CrConMgrStateC::joinPart(CrConErrorC& result, Ctx* context, CrSwiSwiObjC* party) const
{
    if (party == nullptr || addSwiObjToIntra(result, context, party)) return party != nullptr;
    // A party that joined no part leaves the connection again, or it would
    // be counted as one of its endpoints from now on.
    if (context->getIntranodeConFromSwiObj(party) == nullptr)
        context->deleteSwitchObject(party->getPortRef(), party->getChannel(), false);
    return false;
}

CrConMgrRouteC* CrConMgrStateC::findRoute(Ctx* context, unsigned short routeId) const
{
    for (CrConMgrRouteC* route = context->getFirstRoute(); route != nullptr; route = context->getNextRoute())
        if (route->getRouteId() == routeId) return route;
    return nullptr;
}

bool CrConMgrStateC::removeFromParts(CrConErrorC& result, Ctx* context, CrSwiSwiObjC& object,
                                     char const* failed) const
{
    const unsigned short port = object.getPortRef();
    const unsigned channel = object.getChannel();
    CrConMgrIntranodeConC* part = context->getIntranodeConFromSwiObj(&object);
    bool done = false;
    if (part == nullptr) {
        crcon__traceError("Failed to remove Obj from connection, could not find intra conection, pRef:%03u,%03u",
                          unsigned(port), channel);
    } else if (part->getNumOfSwiObj() >= 3) {
        done = removeSwiObjFromIntra(result, context, part, &object);
        if (!done) crcon__traceError("Failed to remove Obj from connection, pRef:%03u,%03u", unsigned(port), channel);
    } else {
        CrSwiSwiObjC* other = part->getFirstSwiObj();
        if (other == &object) other = part->getNextSwiObj();
        if (other == nullptr)
            crcon__traceError("Failed to remove Obj from connection, unexpected amount of swiObj, nbr:%03u",
                              part->getNumOfSwiObj());
        else if (!context->isWaypointSwiObj(other->getPortRef(), other->getChannel()))
            crcon__traceError("%sunexpected remove endpoint command", failed);
        else
            done = leaveOverRoute(result, context, part, other, failed);
    }
    if (done) return true;
    result.setError(CrConErrorC::InternalError);
    result.setConnId(context->getConnId());
    result.setNodeId(object.getNodeId());
    return false;
}

bool CrConMgrStateC::leaveOverRoute(CrConErrorC& result, Ctx* context, CrConMgrIntranodeConC* part,
                                    CrSwiSwiObjC* waypoint, char const* failed) const
{
    deleteIntraConnection(context, part);
    CrConMgrRouteC* route = context->getRouteFromWaypoint(waypoint);
    if (route == nullptr) {
        crcon__traceError("%sno route found from waypoint switchObj", failed);
        return false;
    }
    CrSwiSwiObjC* other = route->get1stWaypoint() == waypoint ? route->get2ndWaypoint() : route->get1stWaypoint();
    CrConMgrIntranodeConC* otherPart = other != nullptr ? context->getIntranodeConFromSwiObj(other) : nullptr;
    if (otherPart == nullptr) {
        crcon__traceError("Failed to remove Obj from connection, could not find intra conection from waypoint, "
                          "pRef:%03u,%03u",
                          other != nullptr ? unsigned(other->getPortRef()) : 0u, other != nullptr ? other->getChannel() : 0u);
        return false;
    }
    if (otherPart->getNumOfSwiObj() <= 2) {
        crcon__traceError("%sdelete connection cmd is expected, pRef:%03u,%03u", failed, unsigned(other->getPortRef()),
                          other->getChannel());
        return false;
    }
    if (!removeSwiObjFromIntra(result, context, otherPart, other)) return false;
    deleteWaypoint(context, other);
    deleteWaypoint(context, waypoint);
    context->deleteRoute(route->getRouteId());
    return true;
}
