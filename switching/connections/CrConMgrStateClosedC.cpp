#include "CrConMgrStateClosedC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateAnnouncementC.h"
#include "CrConMgrStateOneWayC.h"
#include "CrConMgrStateTwoWayC.h"
#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"

CrConMgrStateClosedC const* CrConMgrStateClosedC::getInstance()
{
    static CrConMgrStateClosedC const instance;
    return &instance;
}

bool CrConMgrStateClosedC::twoWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    if (context->getNumOfNodes() == 1) {
        if (!connectIntraTwoWay(result, context, context->getFirstNode(), e1, e2)) return false;
    } else {
        if (!connectRouteOrNameEnds(result, context, routeId)) return false;
        if (context->getNumOfNodes() != 2) {
            crcon__report(MaSysSevEnuC::Warning, 20293, routeId, context->getNumOfNodes(), context->getConnId());
            routeFailure(result, context);
            nameEnds(result, context);
            return false;
        }
        if (!twoWayAcrossNodes(result, context)) return false;
    }
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}

bool CrConMgrStateClosedC::oneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    CrSwiSwiObjC* talker = context->getFirstEndpoint();
    CrSwiSwiObjC* listener = context->getNextEndpoint();
    if (context->getNumOfNodes() == 1) {
        if (!connectIntraOneWay(result, context, context->getFirstNode(), talker, listener)) return false;
    } else {
        if (!connectRouteOrNameEnds(result, context, routeId)) return false;
        if (!connectIntraOneWay(result, context, context->getNode(talker->getNodeId()), talker,
                                nearWaypoint(context, talker)) ||
            !connectIntraOneWay(result, context, context->getNode(listener->getNodeId()),
                                farWaypoint(context, talker), listener))
            return false;
    }
    changeState(mgr, CrConMgrStateOneWayC::getInstance());
    return true;
}

bool CrConMgrStateClosedC::announcement(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    CrSwiSwiObjC* source = context->getFirstEndpoint();
    CrSwiSwiObjC* listener = context->getNextEndpoint();
    if (context->getNumOfNodes() == 1) {
        if (!connectIntraAnnouncement(result, context, context->getFirstNode(), source, listener)) return false;
    } else if (!connectWemRoute(result, context, routeId) ||
               !connectIntraAnnouncement(result, context, context->getNode(source->getNodeId()), source,
                                         nearWaypoint(context, source)) ||
               !connectIntraAnnouncement(result, context, context->getNode(listener->getNodeId()),
                                         farWaypoint(context, source), listener)) {
        return false;
    }
    changeState(mgr, CrConMgrStateAnnouncementC::getInstance());
    return true;
}

bool CrConMgrStateClosedC::close(Mgr*, Ctx*) const
{
    crcon__report(MaSysSevEnuC::Warning, 20227, 0, 0, 0);
    return false;
}
