#pragma once
// The connection manager of one connection id: every operation goes to the
// current state with the context of the connection.

#include "CrConMgrC.h"

class CrConMgrContextC;
class CrConMgrStateC;

class CrConMgrStateMachineC : public CrConMgrC {
public:
    explicit CrConMgrStateMachineC(unsigned connId);
    // Closes what the connection still holds.
    ~CrConMgrStateMachineC() override;
    CrConMgrStateMachineC(CrConMgrStateMachineC const&) = delete;
    CrConMgrStateMachineC& operator=(CrConMgrStateMachineC const&) = delete;

    // Makes the switch manager's connection managers of this kind.
    static void install();

    bool createTwoWay(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b, unsigned short routeId) override;
    bool createOneWay(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b, unsigned short routeId) override;
    bool createAnnouncement(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b, unsigned short routeId) override;
    bool addObject(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId) override;
    bool removeObject(CrConErrorC& result, CrSwiSwiObjC& object) override;
    bool startConferenceTone(CrConErrorC& result) override;
    bool startIntrusion(CrConErrorC& result, CrSwiSwiObjC& intruder, CrSwiSwiObjC& target, bool silent,
                        unsigned short routeId) override;
    bool stopSilentIntrusion(CrConErrorC& result) override;
    bool startCallWaiting(CrConErrorC& result, CrSwiSwiObjC& object) override;
    bool stopCallWaiting(CrConErrorC& result) override;
    bool hold(CrConErrorC& result, unsigned connId, CrSwiSwiObjC* holder) override;
    bool retrieve(CrConErrorC& result, unsigned short routeId, bool activate) override;
    bool externalHold(CrConErrorC& result, unsigned connId, CrSwiSwiObjC& object) override;
    bool externalRetrieve(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId) override;
    bool startOneWay(CrConErrorC& result, CrSwiSwiObjC& source);
    bool startTwoWay(CrConErrorC& result);
    bool activate(CrConErrorC& result);
    bool deactivate(CrConErrorC& result);

    void dumpConnection(HeapStr& text, bool detailed) const override;
    bool containsSwiObj(SmPortReferenceC const& portRef, unsigned channel, CrSwiSwiObjC*& object) const override;
    unsigned getConnectionId() const override;
    void forgetSwiObj(CrSwiSwiObjC const* object) override;

    void changeState(CrConMgrStateC const* state) { myState = state; }
    CrConMgrStateC const* getState() const { return myState; }
    CrConMgrContextC* getContext() const { return myContext; }

private:
    // Adds the object as endpoint; on failure the head names the operation.
    bool addEndpoint(CrConErrorC& result, CrSwiSwiObjC& object, char const* head);

    CrConMgrStateC const* myState;
    CrConMgrContextC* myContext;
};
