#pragma once
// One source heard by listeners who join and leave.

#include "CrConMgrStateC.h"

class CrConMgrStateAnnouncementC : public CrConMgrStateC {
public:
    static CrConMgrStateAnnouncementC const* getInstance();

    bool addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool removeObject(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const override;
    bool startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "Announcement  "; }
};
