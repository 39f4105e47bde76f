#pragma once
// One endpoint talks, the other listens.

#include "CrConMgrStateC.h"

class CrConMgrStateOneWayC : public CrConMgrStateC {
public:
    static CrConMgrStateOneWayC const* getInstance();

    bool startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const override;
    char const* getStateName() const override { return "OneWay        "; }
};
