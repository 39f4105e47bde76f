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

bool crcon__noRouteBetweenNodes(CrConErrorC& result, CrConMgrContextC* context)
{
    result.setError(CrConErrorC::NoRoute);
    result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    result.setConnId(context->getConnId());
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    if (e1 != nullptr) result.setPortRefChannel1(e1->getPortRef(), e1->getChannel());
    if (e2 != nullptr) result.setPortRefChannel2(e2->getPortRef(), e2->getChannel());
    return false;
}

bool CrConMgrStateClosedC::twoWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short) const
{
    if (context->getNumOfNodes() != 1) return crcon__noRouteBetweenNodes(result, context);
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    if (!connectIntraTwoWay(result, context, context->getFirstNode(), e1, e2)) return false;
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}

bool CrConMgrStateClosedC::oneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short) const
{
    if (context->getNumOfNodes() != 1) return crcon__noRouteBetweenNodes(result, context);
    CrSwiSwiObjC* talker = context->getFirstEndpoint();
    CrSwiSwiObjC* listener = context->getNextEndpoint();
    if (!connectIntraOneWay(result, context, context->getFirstNode(), talker, listener)) return false;
    changeState(mgr, CrConMgrStateOneWayC::getInstance());
    return true;
}

bool CrConMgrStateClosedC::announcement(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short) const
{
    if (context->getNumOfNodes() != 1) return crcon__noRouteBetweenNodes(result, context);
    CrSwiSwiObjC* source = context->getFirstEndpoint();
    CrSwiSwiObjC* listener = context->getNextEndpoint();
    if (!connectIntraAnnouncement(result, context, context->getFirstNode(), source, listener)) return false;
    changeState(mgr, CrConMgrStateAnnouncementC::getInstance());
    return true;
}

bool CrConMgrStateClosedC::close(Mgr*, Ctx*) const
{
    crcon__report(MaSysSevEnuC::Warning, 20227, 0, 0, 0);
    return false;
}
