#include "CrConMgrStateAnnouncementC.h"

#include "CrConMgrContextC.h"

#include "CrSwiSwiObjC.h"

CrConMgrStateAnnouncementC const* CrConMgrStateAnnouncementC::getInstance()
{
    static CrConMgrStateAnnouncementC const instance;
    return &instance;
}

bool CrConMgrStateAnnouncementC::addObject(CrConErrorC& result, Mgr*, Ctx* context, unsigned short routeId) const
{
    CrSwiSwiObjC* listener = lastEndpoint(context);
    if (routeId == 0 || findRoute(context, routeId) != nullptr) return joinPart(result, context, listener);
    // A listener on another node hears the source's waypoint there.
    if (!connectWemRoute(result, context, routeId)) return false;
    CrConMgrRouteC* route = findRoute(context, routeId);
    CrSwiSwiObjC* source = context->getFirstEndpoint();
    const bool firstNear = route->get1stWaypoint()->getNodeId() == source->getNodeId();
    CrSwiSwiObjC* sourceSide = firstNear ? route->get1stWaypoint() : route->get2ndWaypoint();
    CrSwiSwiObjC* other = firstNear ? route->get2ndWaypoint() : route->get1stWaypoint();
    return addSwiObjToIntra(result, context, sourceSide) &&
           connectIntraAnnouncement(result, context, context->getNode(other->getNodeId()), other, listener);
}

bool CrConMgrStateAnnouncementC::removeObject(CrConErrorC& result, Mgr*, Ctx* context, CrSwiSwiObjC& object) const
{
    return removeFromParts(result, context, object,
                           "Failed to remove Obj from connection, ");
}

bool CrConMgrStateAnnouncementC::startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const
{
    return startTwoWayAgain(result, mgr, context,
                            "Failed to startTwoWay from announcement, need to have 2 endpoints,  nbrEP:");
}
