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
    CrSwiSwiObjC* other = context->getFirstEndpoint();
    if (samePort(other, &source)) other = context->getNextEndpoint();
    if (context->getNumOfNodes() == 1) {
        if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
        if (!connectIntraOneWay(result, context, context->getFirstNode(), &source, other)) return false;
    } else {
        for (int side = 0; side < 2; ++side)
            if (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon()) deleteIntraConnection(context, part);
        if (!connectIntraOneWay(result, context, context->getNode(source.getNodeId()), &source,
                                nearWaypoint(context, &source)) ||
            !connectIntraOneWay(result, context, context->getNode(other->getNodeId()),
                                farWaypoint(context, &source), other))
            return false;
    }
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
    CrSwiSwiObjC* partner = context->getFirstEndpoint();
    if (partner == &target) partner = context->getNextEndpoint();
    CrConMgrRouteC* oldRoute = context->getFirstRoute();
    CrConMgrRouteC* newRoute = nullptr;
    CrSwiSwiObjC* intruderSide = nullptr;
    CrSwiSwiObjC* far = nullptr;
    if (routeId != 0 && (oldRoute == nullptr || oldRoute->getRouteId() != routeId)) {
        if (!connectWemRoute(result, context, routeId)) return false;
        newRoute = context->getFirstRoute();
        if (newRoute == oldRoute) newRoute = context->getNextRoute();
        const bool firstNear = newRoute->get1stWaypoint()->getNodeId() == intruder.getNodeId();
        intruderSide = firstNear ? newRoute->get1stWaypoint() : newRoute->get2ndWaypoint();
        far = firstNear ? newRoute->get2ndWaypoint() : newRoute->get1stWaypoint();
    }
    const ArNodeIdC meetingNode = newRoute != nullptr ? far->getNodeId() : intruder.getNodeId();
    CrConMgrIntranodeConC* part = nullptr;
    CrSwiSwiObjC* represented = &target;
    int location = newRoute != nullptr ? 3167 : 3186;
    if (oldRoute == nullptr) {
        part = context->getIntranodeConFromSwiObj(&target);
    } else if (target.getNodeId() == meetingNode) {
        location = newRoute != nullptr ? 3078 : 3122;
        part = context->getIntranodeConFromSwiObj(&target);
    } else {
        // The target is reached over the old route: through the waypoint in
        // its partner's part.
        location = newRoute != nullptr ? 3091 : 3135;
        part = partner != nullptr ? context->getIntranodeConFromSwiObj(partner) : nullptr;
        if (part != nullptr) {
            represented = part->getFirstSwiObj();
            if (represented == partner) represented = part->getNextSwiObj();
        }
    }
    if (part == nullptr || represented == nullptr) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("%5i:CrConMgrStateTwoWayC::startIntrusion() \n", location);
        return false;
    }
    CrSwiSwiObjC* intruding = newRoute != nullptr ? far : &intruder;
    if (!startIntraIntrusion(result, context, part, intruding, represented, silent)) return false;
    if (newRoute != nullptr &&
        !connectIntraTwoWay(result, context, context->getNode(intruder.getNodeId()), &intruder, intruderSide))
        return false;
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
