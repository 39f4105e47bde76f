// Connections across nodes: the route query, the two waypoints of a route
// built here or on their node, and the undoing of a half-built connection.

#include "CrConMgrStateC.h"

#include "CrConMgrC.h"
#include "CrConMgrContextC.h"
#include "CrConMgrTrace.h"

#include "CrAceFactoryC.h"
#include "CrAceIPMediaSwitchC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiIpRecord.h"
#include "CrSwiRouteQuery.h"
#include "CrSwiSwiObjC.h"
#include "SwitchObjectRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

#include <cstring>

namespace {

const unsigned routeLimitMs = 1000;
const MrRouteTypeEnu waypointRouteType = 1;
const SmCountryEnum waypointCountry = static_cast<SmCountryEnum>(55);

unsigned short routeNodeOf(CrSwiSwiObjC const* object) { return static_cast<unsigned short>(object->getNodeId()); }

// A route side as the IP details of the waypoint made from it.
void takeSides(CrIPInformationC& info, GetRouteSideS const& own, GetRouteSideS const& peer)
{
    info.localUdpPort = own.udpPort;
    info.peerIpAddress = peer.ipAddress;
    info.peerUdpPort = peer.udpPort;
    crswi__copyRouteText(info.txCryptoText, own.cryptoText);
    crswi__copyRouteText(info.rxCryptoText, peer.cryptoText);
}

// A waypoint switch object of the context for one side of the route.
CrSwiSwiObjC* makeWaypoint(CrConErrorC& result, CrConMgrContextC* context, unsigned short portRef, unsigned channel,
                           unsigned short routeId)
{
    CrSwiSwiObjC* waypoint = context->createWaypointSwiObj(
        result, portRef, channel, SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(portRef));
    if (waypoint != nullptr && CrConMgrC::tracingEnabled()) {
        const ArNodeIdC node = SmAllAsynchFacadeC::sendAndWaitGetNodeId(portRef);
        crcon__record(SwitchMonSwiMgrRouteWaypoint, static_cast<unsigned short>(node), portRef, channel, routeId);
    }
    return waypoint;
}

}  // namespace

struct CrConMgrStateC::RouteSideTextsS {
    char const* notMade;
    char const* notBuilt;
};

GetRouteRespRec* CrConMgrStateC::getRouteInfo(CrConErrorC& result, unsigned short routeId, unsigned connId) const
{
    GetRouteRespRec* answer = crswi__askRoute(routeId, connId, routeLimitMs);
    if (answer == nullptr) {
        crcon__traceError("Failed to get route info, No response from MR, i.e. no route");
        crcon__report(MaSysSevEnuC::Warning, 20230, routeId, 0, 0);
        result.setError(CrConErrorC::ResponseTimeout);
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        return nullptr;
    }
    if (answer->status != 0) {
        crcon__traceError("Failed to get route info, status check failed");
        result.setError(CrConErrorC::NoRouteInfo);
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
        return nullptr;
    }
    crcon__traceNote("Swimgr, Route %03u response: srcPref: %03u, %03u destPref: %03u,%03u", unsigned(routeId),
                     unsigned(answer->srcPortRef), unsigned(answer->src.channel), unsigned(answer->destPortRef),
                     unsigned(answer->dest.channel));
    return answer;
}

bool CrConMgrStateC::connectWemRoute(CrConErrorC& result, Ctx* context, unsigned short routeId) const
{
    GetRouteRespRec* answer = getRouteInfo(result, routeId, context->getConnId());
    if (answer == nullptr) return false;
    // Only a route over IP media ports gets waypoints; any other leaves the record alone.
    const bool done = answer->routeType == waypointRouteType && buildRoute(result, context, *answer);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return done;
}

bool CrConMgrStateC::buildRoute(CrConErrorC& result, Ctx* context, GetRouteRespRec const& answer) const
{
    CrConMgrRouteC* route = context->createRoute(answer.routeId, answer.routeType);
    if (route == nullptr) {
        crcon__traceError("Failed to create TwoWay route");
        return routeFailure(result, context);
    }
    CrIPInformationC info;
    info.routeStatusSuccess = answer.status == 0;
    info.codecType = answer.codec;
    info.frameLength = answer.frameLength;
    std::memcpy(&info.auxiliary, answer.auxiliary, sizeof answer.auxiliary);
    std::memcpy(&info.t38Parameters, answer.t38Parameters, sizeof answer.t38Parameters);
    info.fopToneDetection = false;
    info.t38Direction = static_cast<CrT38DirectionEnu>(0);
    takeSides(info, answer.src, answer.dest);
    static const RouteSideTextsS sourceTexts{"Failed to create TwoWay, could not create WEM swi obj",
                                             "Failed to create TwoWay route, could not buildWaypointOnNode"};
    CrSwiSwiObjC* first =
        routeWaypoint(result, context, answer.srcPortRef, answer.src.channel, answer.routeId, info, sourceTexts);
    if (first == nullptr) return false;
    route->set1stWaypoint(first);
    info.fopToneDetection = answer.fopToneDetection;
    info.t38Direction = static_cast<CrT38DirectionEnu>(1);
    takeSides(info, answer.dest, answer.src);
    static const RouteSideTextsS destinationTexts{"Failed to create TwoWay route, could not create WEM swi obj",
                                                  "Failed to create TwoWay, could not buildWaypointOnNode"};
    CrSwiSwiObjC* second =
        routeWaypoint(result, context, answer.destPortRef, answer.dest.channel, answer.routeId, info, destinationTexts);
    if (second == nullptr) return false;
    route->set2ndWaypoint(second);
    return true;
}

CrSwiSwiObjC* CrConMgrStateC::routeWaypoint(CrConErrorC& result, Ctx* context, unsigned short portRef,
                                            unsigned channel, unsigned short routeId, CrIPInformationC const& info,
                                            RouteSideTextsS const& texts) const
{
    CrSwiSwiObjC* waypoint = makeWaypoint(result, context, portRef, channel, routeId);
    if (waypoint == nullptr) {
        crcon__traceError("%s", texts.notMade);
        routeFailure(result, context);
        return nullptr;
    }
    waypoint->configureIP(info);
    if (buildWaypointOnNode(result, waypoint)) return waypoint;
    crcon__traceError("%s", texts.notBuilt);
    result.setConnId(context->getConnId());
    return nullptr;
}

bool CrConMgrStateC::buildWaypointOnNode(CrConErrorC& result, CrSwiSwiObjC* waypoint) const
{
    const unsigned short port = smPortNumber(waypoint->getPortRef());
    const unsigned channel = waypoint->getChannel();
    if (waypoint->getLocal()) {
        if (waypoint->getAcePtr() == nullptr && !makeWaypointEndpoint(result, waypoint)) return false;
        CrIPInformationC info;
        if (waypoint->getIPInfo(info) && waypoint->getAcePtr()->configureIP(result, info)) return true;
        crcon__traceError("Failed to buildWaypointOnNode, could not configure IP on WEM ACE, pRef:%03u,%03u", port,
                          channel);
        result.setNodeId(waypoint->getNodeId());
        return false;
    }
    crcon__record(SwitchMonSwiMgrRemoteWaypoint, routeNodeOf(waypoint), port, channel);
    auto* alloc = static_cast<SwitchObjectAllocRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectAllocRec), SwitchObjectAllocSig));
    if (alloc != nullptr) {
        alloc->flag = false;
        alloc->portRef = smPortNumber(waypoint->getPhysPortRef());
        alloc->portType = SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(waypoint->getPhysPortRef());
        alloc->channel = waypoint->getPhysChannel();
        alloc->country = waypointCountry;
    }
    auto* allocSig = reinterpret_cast<SigRec*>(alloc);
    if (!sendSignalToNode(result, &allocSig, waypoint->getNodeId())) {
        crcon__traceError("Failed to buildWaypointOnNode, signal to remote Switching failed");
        return false;
    }
    CrIPInformationC info;
    if (!waypoint->getIPInfo(info)) {
        crcon__traceError("Failed to buildWaypointOnNode, no IP-info available");
        return false;
    }
    crcon__record(SwitchMonSwiMgrRemoteIpConfig, routeNodeOf(waypoint), smPortNumber(waypoint->getPhysPortRef()),
                  waypoint->getPhysChannel(), info.localUdpPort, info.peerIpAddress, info.peerUdpPort);
    auto* configure = static_cast<SwitchObjectIPRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectIPRec), SwitchObjectConfigureIPSig));
    if (configure != nullptr) {
        configure->flag = false;
        configure->portRef = smPortNumber(waypoint->getPhysPortRef());
        configure->channel = waypoint->getPhysChannel();
        crswi__fillIpRecord(*configure, info);
    }
    auto* configureSig = reinterpret_cast<SigRec*>(configure);
    if (sendSignalToNode(result, &configureSig, waypoint->getNodeId())) return true;
    crcon__traceError("Failed to buildWaypointOnNode, signal to remote Switching failed");
    return false;
}

bool CrConMgrStateC::makeWaypointEndpoint(CrConErrorC& result, CrSwiSwiObjC* waypoint) const
{
    const unsigned short port = smPortNumber(waypoint->getPortRef());
    const unsigned channel = waypoint->getChannel();
    crcon__record(SwitchMonSwiMgrLocalWaypoint, routeNodeOf(waypoint), port, channel);
    if (SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(waypoint->getPortRef()) != SmPortInterfaceTypeC::Rtp) {
        const unsigned type = SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(waypoint->getPortRef());
        crcon__report(MaSysSevEnuC::Warning, 20331, port, channel, type);
        crcon__traceError("Failed to build waypoint, incorrect port type:%03u,  pRef:%03u,%03u", type, port, channel);
        result.setNodeId(waypoint->getNodeId());
        return false;
    }
    CrAceC* ace = CrAceFactoryC::getInstance().createIPMediaSwitch(waypoint->getPortRef(), channel);
    waypoint->setAcePtr(ace);
    // A program without IP media endpoints fails here as a link would.
    if (ace != nullptr && ace->link(result)) return true;
    crcon__traceError("Failed to build waypoint, could not link ACE,  pRef:%03u,%03u", port, channel);
    result.setNodeId(waypoint->getNodeId());
    return false;
}

void CrConMgrStateC::rollBack(Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC const* waypoint) const
{
    crcon__traceError("Start roll back: delete connection and wp pRef:%03u,%03u on node id:%02u",
                      waypoint != nullptr ? unsigned(smPortNumber(waypoint->getPortRef())) : 0u,
                      waypoint != nullptr ? waypoint->getChannel() : 0u,
                      unsigned(static_cast<unsigned short>(node->getNodeId())));
    CrConMgrIntranodeConC* part = context->getFirstIntranodeCon();
    while (part != nullptr) {
        if (part->getNodeId() == node->getNodeId()) {
            deleteIntraConnection(context, part);
            part = context->getFirstIntranodeCon();
        } else {
            part = context->getNextIntranodeCon();
        }
    }
    if (waypoint != nullptr) deleteWaypoint(context, waypoint);
    crcon__traceError("End roll back");
}

bool CrConMgrStateC::routeFailure(CrConErrorC& result, Ctx const* context) const
{
    result.setError(CrConErrorC::InternalError);
    result.setConnId(context->getConnId());
    result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    return false;
}

void CrConMgrStateC::nameEnds(CrConErrorC& result, Ctx* context) const
{
    if (CrSwiSwiObjC* e1 = context->getFirstEndpoint()) result.setPortRefChannel1(e1->getPortRef(), e1->getChannel());
    if (CrSwiSwiObjC* e2 = context->getNextEndpoint()) result.setPortRefChannel2(e2->getPortRef(), e2->getChannel());
}

bool CrConMgrStateC::connectRouteOrNameEnds(CrConErrorC& result, Ctx* context, unsigned short routeId) const
{
    if (connectWemRoute(result, context, routeId)) return true;
    nameEnds(result, context);
    return false;
}

CrSwiSwiObjC* CrConMgrStateC::nearWaypoint(Ctx* context, CrSwiSwiObjC const* object) const
{
    CrSwiSwiObjC* first = context->getFirstWaypoint();
    CrSwiSwiObjC* second = context->getNextWaypoint();
    return first != nullptr && first->getNodeId() == object->getNodeId() ? first : second;
}

CrSwiSwiObjC* CrConMgrStateC::farWaypoint(Ctx* context, CrSwiSwiObjC const* object) const
{
    CrSwiSwiObjC* near = nearWaypoint(context, object);
    CrSwiSwiObjC* first = context->getFirstWaypoint();
    return near == first ? context->getNextWaypoint() : first;
}

bool CrConMgrStateC::twoWayAcrossNodes(CrConErrorC& result, Ctx* context) const
{
    CrSwiSwiObjC* e1 = context->getFirstEndpoint();
    CrSwiSwiObjC* e2 = context->getNextEndpoint();
    CrSwiSwiObjC* near = nearWaypoint(context, e1);
    CrSwiSwiObjC* far = farWaypoint(context, e1);
    CrConMgrNodeC* n1 = context->getNode(e1->getNodeId());
    if (!connectIntraTwoWay(result, context, n1, e1, near)) return false;
    if (connectIntraTwoWay(result, context, context->getNode(e2->getNodeId()), e2, far)) return true;
    rollBack(context, n1, near);
    return false;
}
