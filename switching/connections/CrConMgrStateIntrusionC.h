#pragma once
// A third party has broken into a two way, audibly or silently.

#include "CrConMgrStateC.h"

class CrConMgrStateIntrusionC : public CrConMgrStateC {
public:
    static CrConMgrStateIntrusionC const* getInstance();

    // A silent intruder leaves; the two way runs on.
    bool stopSilentIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context) const override;
    // Everything of the connection goes.
    virtual bool stopIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    char const* getStateName() const override { return "Intrusion     "; }
};
