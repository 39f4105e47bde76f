#pragma once
// Three or more parties hear each other; parties join and leave, and the
// conference tone marks each change.

#include "CrConMgrStateC.h"

class CrConMgrStateConferenceC : public CrConMgrStateC {
public:
    static CrConMgrStateConferenceC const* getInstance();

    bool addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const override;
    bool removeObject(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const override;
    bool startConferenceTone(CrConErrorC& result, Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "Conference    "; }

private:
    // A party from another node: a two way with the route's waypoint on its
    // node, the route's other waypoint joins the conference.
    bool joinOverRoute(CrConErrorC& result, Ctx* context, CrSwiSwiObjC* party, unsigned short routeId) const;
};
