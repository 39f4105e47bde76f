#pragma once
// The connection manager of one connection identifier, as the switch
// manager holds it: owned, deleted when its identifier is freed (which
// closes the connection), and dumped to the switch monitor. The state
// machine behind it lives above the switching core, which makes managers
// through the maker that program installs.

#include "CrConErrorC.h"

#include <atomic>

class HeapStr;
class CrSwiSwiObjC;

class CrConMgrC {
public:
    using MakerT = CrConMgrC* (*)(unsigned connId);

    virtual ~CrConMgrC() = default;

    // Null until a maker is installed.
    static CrConMgrC* create(unsigned connId);
    static void installMaker(MakerT maker);

    virtual bool createTwoWay(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b, unsigned short routeId) = 0;
    virtual bool createOneWay(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b, unsigned short routeId) = 0;
    virtual bool createAnnouncement(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b,
                                    unsigned short routeId) = 0;
    virtual bool addObject(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId) = 0;
    virtual bool removeObject(CrConErrorC& result, CrSwiSwiObjC& object) = 0;
    virtual bool startConferenceTone(CrConErrorC& result) = 0;
    virtual bool startIntrusion(CrConErrorC& result, CrSwiSwiObjC& intruder, CrSwiSwiObjC& target, bool silent,
                                unsigned short routeId) = 0;
    virtual bool stopSilentIntrusion(CrConErrorC& result) = 0;
    virtual bool startCallWaiting(CrConErrorC& result, CrSwiSwiObjC& object) = 0;
    virtual bool stopCallWaiting(CrConErrorC& result) = 0;
    // holder may be null: the whole connection.
    virtual bool hold(CrConErrorC& result, unsigned connId, CrSwiSwiObjC* holder) = 0;
    virtual bool retrieve(CrConErrorC& result, unsigned short routeId, bool activate) = 0;
    virtual bool externalHold(CrConErrorC& result, unsigned connId, CrSwiSwiObjC& object) = 0;
    virtual bool externalRetrieve(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId) = 0;

    // Appends the short (one line) or detailed dump.
    virtual void dumpConnection(HeapStr& text, bool detailed) const = 0;
    virtual bool containsSwiObj(SmPortReferenceC const& portRef, unsigned channel, CrSwiSwiObjC*& object) const = 0;
    virtual unsigned getConnectionId() const = 0;
    // The object is about to be deleted: the connection lists it no more.
    virtual void forgetSwiObj(CrSwiSwiObjC const* object) = 0;

    // The switch monitor's trace switch of the connection managers.
    static bool tracingEnabled() { return ourTracingEnabled.load(); }
    static void setTracing(bool on) { ourTracingEnabled = on; }

private:
    static std::atomic<bool> ourTracingEnabled;
};
