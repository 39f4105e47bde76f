#include "CrConMgrStateOneWayC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrStateTwoWayC.h"
#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"

CrConMgrStateOneWayC const* CrConMgrStateOneWayC::getInstance()
{
    static CrConMgrStateOneWayC const instance;
    return &instance;
}

bool CrConMgrStateOneWayC::startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const
{
    if (!hasTwoEndpoints(result, context, "Failed to startTwoWay from oneWay, need to have 2 endpoints,  nbrEP:"))
        return false;
    if (context->getNumOfNodes() != 1) return crcon__noRouteBetweenNodes(result, context);
    if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    if (!connectIntraTwoWay(result, context, context->getFirstNode(), e1, e2)) return false;
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}
