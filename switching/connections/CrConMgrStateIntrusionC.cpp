#include "CrConMgrStateIntrusionC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrStateTwoWayC.h"

#include "CrSwiSwiObjC.h"

CrConMgrStateIntrusionC const* CrConMgrStateIntrusionC::getInstance()
{
    static CrConMgrStateIntrusionC const instance;
    return &instance;
}

bool CrConMgrStateIntrusionC::stopSilentIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context) const
{
    CrConMgrIntranodeConC* part = context->getFirstIntranodeCon();
    while (part != nullptr && part->getConnType() != ConnectionSilentIntrusion) part = context->getNextIntranodeCon();
    if (part != nullptr && !stopIntraSilentIntrusion(result, context, part)) return false;
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}

bool CrConMgrStateIntrusionC::stopIntrusion(CrConErrorC&, Mgr* mgr, Ctx* context) const
{
    deleteAllParts(context);
    deleteAllWaypoints(context);
    while (CrSwiSwiObjC* endpoint = context->getFirstEndpoint())
        context->deleteSwitchObject(endpoint->getPortRef(), endpoint->getChannel(), false);
    changeState(mgr, CrConMgrStateClosedC::getInstance());
    return true;
}
