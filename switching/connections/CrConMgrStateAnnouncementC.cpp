#include "CrConMgrStateAnnouncementC.h"

CrConMgrStateAnnouncementC const* CrConMgrStateAnnouncementC::getInstance()
{
    static CrConMgrStateAnnouncementC const instance;
    return &instance;
}

bool CrConMgrStateAnnouncementC::addObject(CrConErrorC& result, Mgr*, Ctx* context, unsigned short routeId) const
{
    return joinPart(result, context, lastEndpoint(context), routeId);
}

bool CrConMgrStateAnnouncementC::removeObject(CrConErrorC& result, Mgr*, Ctx* context, CrSwiSwiObjC& object) const
{
    return removeFromParts(result, context, object,
                           "Failed to remove Obj from connection, unexpected remove endpoint command");
}

bool CrConMgrStateAnnouncementC::startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const
{
    return startTwoWayAgain(result, mgr, context,
                            "Failed to startTwoWay from announcement, need to have 2 endpoints,  nbrEP:");
}
