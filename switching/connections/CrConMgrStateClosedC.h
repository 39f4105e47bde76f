#pragma once
// A connection not built yet (or closed again): the create operations
// build its first part.

#include "CrConMgrStateC.h"

class CrConMgrStateClosedC : public CrConMgrStateC {
public:
    static CrConMgrStateClosedC const* getInstance();

    bool twoWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool oneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool announcement(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool close(Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "Closed        "; }
};

