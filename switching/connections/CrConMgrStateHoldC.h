#pragma once
// A two-way connection taken down for hold; retrieve builds it again.

#include "CrConMgrStateC.h"

class CrConMgrStateHoldC : public CrConMgrStateC {
public:
    static CrConMgrStateHoldC const* getInstance();

    bool retrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId, bool flag) const override;
    bool externalRetrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool close(Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "TwoWayHold    "; }

private:
    bool rebuild(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const;
};
