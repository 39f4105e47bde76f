#include "CrConMgrStateCallWaitingC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateTwoWayC.h"

CrConMgrStateCallWaitingC const* CrConMgrStateCallWaitingC::getInstance()
{
    static CrConMgrStateCallWaitingC const instance;
    return &instance;
}

bool CrConMgrStateCallWaitingC::stopCallWaiting(CrConErrorC& result, Mgr* mgr, Ctx* context) const
{
    CrConMgrIntranodeConC* part = context->getFirstIntranodeCon();
    while (part != nullptr && part->getConnType() != ConnectionCallWaiting) part = context->getNextIntranodeCon();
    if (part != nullptr && !stopIntraCallWaiting(result, context, part)) return false;
    changeState(mgr, CrConMgrStateTwoWayC::getInstance());
    return true;
}
