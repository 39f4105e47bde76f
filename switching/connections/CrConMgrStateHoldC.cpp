#include "CrConMgrStateHoldC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrStateTwoWayC.h"
#include "CrConMgrTrace.h"

#include "CrAceC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"

namespace {

// The hold mark goes and the hold tone stops; the tone's failure is only traced.
void endHold(CrSwiSwiObjC* endpoint, bool traced)
{
    if (endpoint == nullptr) return;
    endpoint->clearOnHold();
    CrAceC* ace = endpoint->getAcePtr();
    if (ace == nullptr) return;
    CrConErrorC toneResult;
    if (!ace->stopTone(toneResult) && traced)
        crcon__traceError("Retrieve failure, could not stop hold tone for SO %05u", unsigned(ace->id()));
}

}  // namespace

CrConMgrStateHoldC const* CrConMgrStateHoldC::getInstance()
{
    static CrConMgrStateHoldC const instance;
    return &instance;
}

bool CrConMgrStateHoldC::retrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId,
                                  bool flag) const
{
    if (!flag) {
        endHold(context->getFirstEndpoint(), true);
        endHold(context->getNextEndpoint(), true);
    }
    return rebuild(result, mgr, context, routeId);
}

bool CrConMgrStateHoldC::externalRetrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    return rebuild(result, mgr, context, routeId);
}

bool CrConMgrStateHoldC::rebuild(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    // An external hold leaves one endpoint until the external retrieve.
    if (e2 == nullptr) {
        result.setError(CrConErrorC::InternalError);
        result.setConnId(context->getConnId());
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        return false;
    }
    if (context->getNumOfNodes() == 1) {
        if (!connectIntraTwoWay(result, context, context->getFirstNode(), e1, e2)) return false;
    } else {
        // The hold took the route down; a new one carries the call again.
        if (!connectRouteOrNameEnds(result, context, routeId) || !twoWayAcrossNodes(result, context)) return false;
    }
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}

bool CrConMgrStateHoldC::close(Mgr* mgr, Ctx* context) const
{
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    for (CrSwiSwiObjC* endpoint : {e1, e2})
        if (endpoint != nullptr && endpoint->isOnHold()) endHold(endpoint, false);
    changeState(mgr, CrConMgrStateClosedC::getInstance());
    return true;
}
