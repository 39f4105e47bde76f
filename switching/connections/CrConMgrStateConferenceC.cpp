#include "CrConMgrStateConferenceC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateTwoWayC.h"
#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"

CrConMgrStateConferenceC const* CrConMgrStateConferenceC::getInstance()
{
    static CrConMgrStateConferenceC const instance;
    return &instance;
}

bool CrConMgrStateConferenceC::addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    CrSwiSwiObjC* party = lastEndpoint(context);
    const bool overNewRoute = routeId != 0 && findRoute(context, routeId) == nullptr;
    if (!(overNewRoute ? joinOverRoute(result, context, party, routeId) : joinPart(result, context, party)))
        return false;
    // The master's part plays the tone for every node.
    if (CrSwiAsynchProxyC::localNodeIsSatellite()) return true;
    return startConferenceTone(result, mgr, context);
}

bool CrConMgrStateConferenceC::joinOverRoute(CrConErrorC& result, Ctx* context, CrSwiSwiObjC* party,
                                             unsigned short routeId) const
{
    if (!connectWemRoute(result, context, routeId)) return false;
    CrConMgrRouteC* route = findRoute(context, routeId);
    CrSwiSwiObjC* first = route->get1stWaypoint();
    CrSwiSwiObjC* second = route->get2ndWaypoint();
    const bool firstNear = first->getNodeId() == party->getNodeId();
    CrSwiSwiObjC* near = firstNear ? first : second;
    CrSwiSwiObjC* conferenceSide = firstNear ? second : first;
    if (near->getNodeId() != party->getNodeId()) {
        crcon__traceError("add to connection failed, the route does not match the switchObj to add, pRef:%03u,%03u",
                          unsigned(party->getPortRef()), party->getChannel());
        result.setError(CrConErrorC::InternalError);
        result.setConnId(context->getConnId());
        result.setNodeId(party->getNodeId());
        crcon__report(MaSysSevEnuC::Warning, 20296, static_cast<unsigned short>(party->getNodeId()),
                      static_cast<unsigned short>(near->getNodeId()),
                      static_cast<unsigned short>(conferenceSide->getNodeId()));
        deleteWaypoint(context, near);
        deleteWaypoint(context, conferenceSide);
        context->deleteRoute(routeId);
        return false;
    }
    CrConMgrNodeC* partyNode = context->getNode(party->getNodeId());
    if (!connectIntraTwoWay(result, context, partyNode, near, party)) return false;
    if (addSwiObjToIntra(result, context, conferenceSide)) return true;
    rollBack(context, partyNode, near);
    return false;
}

bool CrConMgrStateConferenceC::startConferenceTone(CrConErrorC& result, Mgr*, Ctx* context) const
{
    CrConMgrIntranodeConC* last = nullptr;
    CrConMgrIntranodeConC* onMaster = nullptr;
    for (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon(); part != nullptr;
         part = context->getNextIntranodeCon()) {
        if (part->getConnType() != ConnectionConference) continue;
        last = part;
        if (part->toneStarted()) break;
        if (static_cast<unsigned short>(part->getNodeId()) == 0) onMaster = part;
    }
    if (last == nullptr) return false;
    if (last->toneStarted()) return true;
    return startIntraConferenceTone(result, context, onMaster != nullptr ? onMaster : last);
}

bool CrConMgrStateConferenceC::removeObject(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const
{
    if (!removeFromParts(result, context, object, "Failed remove from connection, "))
        return false;
    context->deleteSwitchObject(object.getPortRef(), object.getChannel(), false);
    if (context->getNumOfEndpoints() == 2) {
        changeState(mgr, CrConMgrStateTwoWayC::getInstance());
        return true;
    }
    if (CrSwiAsynchProxyC::localNodeIsSatellite()) return true;
    return startConferenceTone(result, mgr, context);
}
