#include "CrConMgrStateTwoWayC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateCallWaitingC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrStateConferenceC.h"
#include "CrConMgrStateHoldC.h"
#include "CrConMgrStateIntrusionC.h"
#include "CrConMgrStateOneWayC.h"
#include "CrConMgrTrace.h"

#include "CrAceC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"
#include "SwitchCmdRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

namespace {

const CrToneEnum holdToneId = static_cast<CrToneEnum>(14);

bool samePort(CrSwiSwiObjC const* a, CrSwiSwiObjC const* b)
{
    return a->getPortRef() == b->getPortRef() && a->getChannel() == b->getChannel();
}

void setType(CrSwiSwiObjC* object, ConnectionEnum type)
{
    CrConErrorC ignored;
    object->setConnectionType(ignored, type);
}

}  // namespace

CrConMgrStateTwoWayC const* CrConMgrStateTwoWayC::getInstance()
{
    static CrConMgrStateTwoWayC const instance;
    return &instance;
}

bool CrConMgrStateTwoWayC::startOneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& source) const
{
    if (!hasTwoEndpoints(result, context, "Failed to startOneWay from two way, need to have 2 endpoints,  nbrEP:"))
        return false;
    if (context->getNumOfNodes() != 1) return crcon__noRouteBetweenNodes(result, context);
    CrSwiSwiObjC* other = context->getFirstEndpoint();
    if (samePort(other, &source)) other = context->getNextEndpoint();
    if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
    if (!connectIntraOneWay(result, context, context->getFirstNode(), &source, other)) return false;
    changeState(mgr, CrConMgrStateOneWayC::getInstance());
    return true;
}

void CrConMgrStateTwoWayC::tearDown(Ctx* context) const
{
    deleteAllParts(context);
    deleteAllWaypoints(context);
    if (CrConMgrRouteC* route = context->getFirstRoute()) context->deleteRoute(route->getRouteId());
}

bool CrConMgrStateTwoWayC::hold(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned connId,
                                CrSwiSwiObjC* holder) const
{
    tearDown(context);
    if (holder == nullptr) {
        CrSwiSwiObjC* first = context->getFirstEndpoint();
        if (first != nullptr) setType(first, ConnectionHeld);
        while (CrSwiSwiObjC* further = context->getNextEndpoint()) setType(further, ConnectionUndef);
    } else {
        CrSwiSwiObjC* held = nullptr;
        for (CrSwiSwiObjC* endpoint = context->getFirstEndpoint(); endpoint != nullptr;
             endpoint = context->getNextEndpoint()) {
            if (samePort(endpoint, holder))
                setType(endpoint, ConnectionUndef);
            else
                held = endpoint;
        }
        if (held == nullptr) held = context->getFirstEndpoint();
        if (held != nullptr) {
            held->setOnHold();
            if (!holdTone(result, held, connId)) return false;
            setType(held, ConnectionHeld);
        }
    }
    changeState(mgr, CrConMgrStateHoldC::getInstance());
    return true;
}

bool CrConMgrStateTwoWayC::holdTone(CrConErrorC& result, CrSwiSwiObjC* held, unsigned connId) const
{
    if (held->getLocal()) {
        CrAceC* ace = held->getAcePtr();
        if (ace == nullptr) {
            crcon__traceSwiMgrError("Hold aborted, Ace not found");
            result.setError(CrConErrorC::InternalError);
            result.setConnId(connId);
            return false;
        }
        crcon__traceNote("Start hold tone");
        CrConErrorC toneResult;
        if (!ace->startTone(toneResult, holdToneId))
            crcon__traceError("Failed to hold two way connection, could not start hold tone for SO %05u",
                              unsigned(ace->id()));
        return true;
    }
    if (SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(held->getPortRef()) == SmPortInterfaceTypeC::FladixIP)
        return true;
    SigRec* command = crcon__partCommand(SwitchStartToneSig, 0, held, nullptr);
    if (command != nullptr) reinterpret_cast<SwitchCmdRec*>(command)->tone = holdToneId;
    if (sendSignalToNode(result, &command, held->getNodeId())) return true;
    crcon__traceError("Start tone aborted, Link Handler failed");
    result.setPortRefChannel1(held->getPhysPortRef(), held->getPhysChannel());
    return false;
}

bool CrConMgrStateTwoWayC::externalHold(CrConErrorC&, Mgr* mgr, Ctx* context, unsigned,
                                        CrSwiSwiObjC& object) const
{
    tearDown(context);
    CrSwiSwiObjC* other = context->getFirstEndpoint();
    if (other != nullptr && samePort(other, &object)) other = context->getNextEndpoint();
    if (other != nullptr) context->deleteSwitchObject(other->getPortRef(), other->getChannel(), false);
    changeState(mgr, CrConMgrStateHoldC::getInstance());
    return true;
}

bool CrConMgrStateTwoWayC::addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    changeState(mgr, CrConMgrStateConferenceC::getInstance());
    return CrConMgrStateConferenceC::getInstance()->addObject(result, mgr, context, routeId);
}

bool CrConMgrStateTwoWayC::startIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& intruder,
                                          CrSwiSwiObjC& target, unsigned short routeId, bool silent) const
{
    CrConMgrRouteC* oldRoute = context->getFirstRoute();
    // An intruder from another node comes over a new route, not built here.
    if (routeId != 0 && (oldRoute == nullptr || oldRoute->getRouteId() != routeId))
        return crcon__noRouteBetweenNodes(result, context);
    CrConMgrIntranodeConC* part = context->getIntranodeConFromSwiObj(&target);
    if (part == nullptr) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("%5i:CrConMgrStateTwoWayC::startIntrusion() \n", 3186);
        return false;
    }
    if (!startIntraIntrusion(result, context, part, &intruder, &target, silent)) return false;
    changeState(mgr, CrConMgrStateIntrusionC::getInstance());
    return true;
}

bool CrConMgrStateTwoWayC::startCallWaiting(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const
{
    CrConMgrIntranodeConC* part = context->getIntranodeConFromSwiObj(&object);
    // A stranger to the connection changes nothing.
    if (part == nullptr) {
        result.setError(CrConErrorC::InternalError);
        result.setConnId(context->getConnId());
        result.setPortRefChannel1(object.getPortRef(), object.getChannel());
        return false;
    }
    if (!startIntraCallWaiting(result, context, part, &object)) return false;
    changeState(mgr, CrConMgrStateCallWaitingC::getInstance());
    return true;
}

bool CrConMgrStateTwoWayC::close(Mgr* mgr, Ctx* context) const
{
    const unsigned parts = context->getNumOfConns();
    if (context->getNumOfNodes() <= 1) {
        if (context->getNumOfEndpoints() != 2 || parts != 1)
            crcon__report(MaSysSevEnuC::Warning, 20290, unsigned(context->getNumOfEndpoints()), parts, 0);
        if (parts == 0) crcon__report(MaSysSevEnuC::Warning, 20291, 0, 0, 0);
        deleteAllParts(context);
        deleteAllWaypoints(context);
    } else {
        if (parts == 0) crcon__report(MaSysSevEnuC::Warning, 20291, 0, 0, 0);
        deleteAllParts(context);
        if (context->getNumOfWaypoints() == 0) crcon__report(MaSysSevEnuC::Warning, 20291, 0, 0, 0);
    }
    changeState(mgr, CrConMgrStateClosedC::getInstance());
    return true;
}
