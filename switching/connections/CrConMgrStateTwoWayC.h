#pragma once
// Both endpoints talk to each other; hold and one way start from here.

#include "CrConMgrStateC.h"

class CrConMgrStateTwoWayC : public CrConMgrStateC {
public:
    static CrConMgrStateTwoWayC const* getInstance();

    bool startOneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& source) const override;
    bool hold(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned connId, CrSwiSwiObjC* holder) const override;
    bool externalHold(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned connId,
                      CrSwiSwiObjC& object) const override;
    bool addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool startIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& intruder, CrSwiSwiObjC& target,
                        unsigned short routeId, bool silent) const override;
    bool startCallWaiting(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const override;
    bool close(Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "TwoWay        "; }

private:
    // Parts, waypoints and the first route go before a hold.
    void tearDown(Ctx* context) const;
    bool holdTone(CrConErrorC& result, CrSwiSwiObjC* held, unsigned connId) const;
};
