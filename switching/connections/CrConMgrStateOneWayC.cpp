#include "CrConMgrStateOneWayC.h"


CrConMgrStateOneWayC const* CrConMgrStateOneWayC::getInstance()
{
    static CrConMgrStateOneWayC const instance;
    return &instance;
}

bool CrConMgrStateOneWayC::startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const
{
    return startTwoWayAgain(result, mgr, context,
                            "Failed to startTwoWay from oneWay, need to have 2 endpoints,  nbrEP:");
}
