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

// Between the endpoints of a connection that spans nodes: no route is built
// yet, so such a connection is refused with error 37 and both ports.
bool crcon__noRouteBetweenNodes(CrConErrorC& result, CrConMgrContextC* context);
