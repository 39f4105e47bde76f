#include "CrConMgrStateMachineC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"

namespace {

CrConMgrC* makeManager(unsigned connId) { return new CrConMgrStateMachineC(connId); }

}  // namespace

CrConMgrStateMachineC::CrConMgrStateMachineC(unsigned connId)
    : myState(CrConMgrStateClosedC::getInstance()), myContext(new CrConMgrContextC(connId))
{
}

CrConMgrStateMachineC::~CrConMgrStateMachineC()
{
    if (myState != nullptr) myState->close(this, myContext);
    myState = nullptr;
    delete myContext;
}

void CrConMgrStateMachineC::install() { CrConMgrC::installMaker(makeManager); }

bool CrConMgrStateMachineC::addEndpoint(CrConErrorC& result, CrSwiSwiObjC& object, char const* head)
{
    if (myContext->createEndpointSwiObj(result, &object)) return true;
    crcon__traceError("%s%03u,%03u", head, unsigned(static_cast<unsigned short>(object.getPortRef())),
                      object.getChannel());
    result.setError(CrConErrorC::InternalError);
    result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    result.setPortRefChannel1(object.getPortRef(), object.getChannel());
    return false;
}

bool CrConMgrStateMachineC::createTwoWay(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b,
                                         unsigned short routeId)
{
    char const* head = "Failed to connect 2Way, could not create object: pRef:";
    if (!addEndpoint(result, a, head) || !addEndpoint(result, b, head)) return false;
    return myState->twoWay(result, this, myContext, routeId);
}

bool CrConMgrStateMachineC::createOneWay(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b,
                                         unsigned short routeId)
{
    char const* head = "Failed to connect 1Way, could not create object: pRef:";
    if (!addEndpoint(result, a, head) || !addEndpoint(result, b, head)) return false;
    return myState->oneWay(result, this, myContext, routeId);
}

bool CrConMgrStateMachineC::createAnnouncement(CrConErrorC& result, CrSwiSwiObjC& a, CrSwiSwiObjC& b,
                                               unsigned short routeId)
{
    char const* head = "Failed for announcement, could not create object: pRef:";
    if (!addEndpoint(result, a, head) || !addEndpoint(result, b, head)) return false;
    return myState->announcement(result, this, myContext, routeId);
}

bool CrConMgrStateMachineC::addObject(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId)
{
    if (!addEndpoint(result, object, "Failed to add obj, could not create object: pRef:")) return false;
    return myState->addObject(result, this, myContext, routeId);
}

bool CrConMgrStateMachineC::externalRetrieve(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId)
{
    if (!addEndpoint(result, object, "Failed for externalRetrieve, could not create object: pRef:")) return false;
    return myState->externalRetrieve(result, this, myContext, routeId);
}

bool CrConMgrStateMachineC::startIntrusion(CrConErrorC& result, CrSwiSwiObjC& intruder, CrSwiSwiObjC& target,
                                           bool silent, unsigned short routeId)
{
    if (!myContext->createEndpointSwiObj(result, &intruder)) return false;
    return myState->startIntrusion(result, this, myContext, intruder, target, routeId, silent);
}

bool CrConMgrStateMachineC::removeObject(CrConErrorC& result, CrSwiSwiObjC& object)
{
    return myState->removeObject(result, this, myContext, object);
}

bool CrConMgrStateMachineC::startConferenceTone(CrConErrorC& result)
{
    return myState->startConferenceTone(result, this, myContext);
}

bool CrConMgrStateMachineC::stopSilentIntrusion(CrConErrorC& result)
{
    return myState->stopSilentIntrusion(result, this, myContext);
}

bool CrConMgrStateMachineC::startCallWaiting(CrConErrorC& result, CrSwiSwiObjC& object)
{
    return myState->startCallWaiting(result, this, myContext, object);
}

bool CrConMgrStateMachineC::stopCallWaiting(CrConErrorC& result)
{
    return myState->stopCallWaiting(result, this, myContext);
}

bool CrConMgrStateMachineC::hold(CrConErrorC& result, unsigned connId, CrSwiSwiObjC* holder)
{
    return myState->hold(result, this, myContext, connId, holder);
}

bool CrConMgrStateMachineC::retrieve(CrConErrorC& result, unsigned short routeId, bool activate)
{
    return myState->retrieve(result, this, myContext, routeId, activate);
}

bool CrConMgrStateMachineC::externalHold(CrConErrorC& result, unsigned connId, CrSwiSwiObjC& object)
{
    return myState->externalHold(result, this, myContext, connId, object);
}

bool CrConMgrStateMachineC::startOneWay(CrConErrorC& result, CrSwiSwiObjC& source)
{
    return myState->startOneWay(result, this, myContext, source);
}

bool CrConMgrStateMachineC::startTwoWay(CrConErrorC& result) { return myState->startTwoWay(result, this, myContext); }

bool CrConMgrStateMachineC::activate(CrConErrorC& result) { return myState->activate(result, this, myContext); }

bool CrConMgrStateMachineC::deactivate(CrConErrorC& result) { return myState->deactivate(result, this, myContext); }

void CrConMgrStateMachineC::dumpConnection(HeapStr& text, bool detailed) const
{
    myContext->dump(text, myState->getStateName(), detailed);
}

bool CrConMgrStateMachineC::containsSwiObj(SmPortReferenceC const& portRef, unsigned channel,
                                           CrSwiSwiObjC*& object) const
{
    object = myContext->getSwiObj(portRef, channel);
    return object != nullptr;
}

unsigned CrConMgrStateMachineC::getConnectionId() const { return myContext->getConnId(); }

void CrConMgrStateMachineC::forgetSwiObj(CrSwiSwiObjC const* object) { myContext->forgetSwiObj(object); }
