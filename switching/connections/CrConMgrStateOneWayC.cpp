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
    if (context->getNumOfEndpoints() != 2) {
        crcon__traceError("Failed to startTwoWay from oneWay, need to have 2 endpoints,  nbrEP:%03u",
                          unsigned(context->getNumOfEndpoints()));
        result.setError(CrConErrorC::InternalError);
        result.setConnId(context->getConnId());
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        return false;
    }
    if (context->getNumOfNodes() != 1) return crcon__noRouteBetweenNodes(result, context);
    if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    if (!connectIntraTwoWay(result, context, context->getFirstNode(), e1, e2)) return false;
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}
