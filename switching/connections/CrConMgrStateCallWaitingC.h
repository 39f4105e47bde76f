#pragma once
// A party of a two way hears that another call waits.

#include "CrConMgrStateC.h"

class CrConMgrStateCallWaitingC : public CrConMgrStateC {
public:
    static CrConMgrStateCallWaitingC const* getInstance();

    bool stopCallWaiting(CrConErrorC& result, Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "CallWaiting   "; }
};
