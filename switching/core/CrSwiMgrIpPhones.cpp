// IP phones and IP trunks: the route manager tells where a phone's media
// end (an RTP port of this node or another), and the phone's endpoint is
// tied to that RTP endpoint before a connection, a tone or a retrieve
// uses it.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiIpRecord.h"
#include "CrSwiRouteQuery.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchObjectRecords.h"

#include "CrAceIpPhoneC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"
#include "SwitchServiceRecords.h"

#include <cstdio>
#include <cstring>

namespace {

const unsigned routeLimitMs = 5000;

// One side of a route answer.
struct RouteSideS {
    SmPortReferenceC portRef;
    unsigned channel;
    unsigned ipAddress;
    unsigned short udpPort;
    unsigned value;
    char const (*cryptoText)[routeCryptoTextSize];
};

RouteSideS sideOf(SmPortReferenceC const& portRef, GetRouteSideS const& side)
{
    return {portRef, side.channel, side.ipAddress, side.udpPort, side.value, &side.cryptoText};
}

RouteSideS sourceOf(GetRouteRespRec const& route) { return sideOf(SmPortReferenceC(route.srcPortRef), route.src); }

RouteSideS destinationOf(GetRouteRespRec const& route)
{
    return sideOf(SmPortReferenceC(route.destPortRef), route.dest);
}

void phoneValues(SwitchMonSwiMgrEnu kind, unsigned v1, unsigned v2, unsigned v3, unsigned v4 = 0, unsigned v5 = 0,
            unsigned v6 = 0)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(kind, v1, v2, v3, v4, v5, v6);
}

bool isMediaSwitchType(unsigned type)
{
    return type == SmPortInterfaceTypeC::Rtp || type == SmPortInterfaceTypeC::Yag ||
           type == SmPortInterfaceTypeC::MediaServer || type == SmPortInterfaceTypeC::MediaProxy;
}

// The details of one end of the media: its own port, the other's address.
CrIPInformationC detailsOf(GetRouteRespRec const& route, RouteSideS const& own, RouteSideS const& peer)
{
    CrIPInformationC info;
    info.routeStatusSuccess = route.status == 0;
    info.localUdpPort = own.udpPort;
    info.peerIpAddress = peer.ipAddress;
    info.peerUdpPort = peer.udpPort;
    info.updateValue = peer.value;
    info.codecType = route.codec;
    info.frameLength = route.frameLength;
    memcpy(&info.auxiliary, route.auxiliary, sizeof info.auxiliary);
    crswi__copyRouteText(info.txCryptoText, *own.cryptoText);
    crswi__copyRouteText(info.rxCryptoText, *peer.cryptoText);
    return info;
}

}  // namespace

bool CrSwiMgrC::isIpPhone(SmPortReferenceC const& portRef) const
{
    if (mySatellite) return false;
    return portRef == CrSwiAsynchProxyC::getVirtualPortRef(SmVirtualPortNrC::IpPhone) ||
           portRef == CrSwiAsynchProxyC::getVirtualPortRef(SmVirtualPortNrC::SipSubscriber);
}

bool CrSwiMgrC::isIpTrunk(SmPortReferenceC const& portRef) const
{
    if (mySatellite) return false;
    return static_cast<unsigned char>(SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(portRef)) ==
           SmPortInterfaceTypeC::SipTrunk;
}

bool CrSwiMgrC::isIpEnd(SmPortReferenceC const& portRef) const { return isIpPhone(portRef) || isIpTrunk(portRef); }

GetRouteRespRec* CrSwiMgrC::getRouteInfo(CrConErrorC& result, unsigned short routeId, std::uint32_t connId) const
{
    GetRouteRespRec* route = crswi__askRoute(routeId, connId, routeLimitMs);
    if (route == nullptr) {
        crswi__mgrText("%s", "Failed to get route info, No response from MR, i.e. no route");
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20230, 0, routeId, 0, 0, ArNodeIdC());
        result.setError(CrConErrorC::ResponseTimeout);
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        return nullptr;
    }
    if (route->status == 1) {
        crswi__mgrText("%s", "Failed to get route info, status check failed");
        result.setError(CrConErrorC::ResponseTimeout);
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        OsLibDeviceSynchFacadeC::freeBuf(&route);
        return nullptr;
    }
    if (tracingEnabled()) {
        char note[160];
        snprintf(note, sizeof note, "Swimgr, Route %03u response: srcPref: %03u,%03u destPref: %03u,%03u",
                 unsigned(routeId), unsigned(route->srcPortRef), unsigned(route->src.channel),
                 unsigned(route->destPortRef), unsigned(route->dest.channel));
        crswi__mgrNote("%s", note);
    }
    return route;
}

bool CrSwiMgrC::connectIpPhone(CrConErrorC& result, CrSwiSwiObjC& object, unsigned short routeId,
                               std::uint32_t connId, CrT38DirectionEnu direction)
{
    if (routeId == 0 || !isIpEnd(object.getPortRef())) return false;
    GetRouteRespRec* route = getRouteInfo(result, routeId, connId);
    if (route == nullptr) return false;
    // A route counts the channels of IP phones and trunks from 1. The port
    // must be the object's too: another phone's side with the same channel
    // is not this object's media.
    const unsigned wanted = object.getChannel() + 1;
    const bool sourceIp = isIpEnd(SmPortReferenceC(route->srcPortRef));
    const bool destinationIp = isIpEnd(SmPortReferenceC(route->destPortRef));
    const bool source = sourceIp && route->srcPortRef == smPortNumber(object.getPortRef()) && route->src.channel == wanted;
    const bool destination =
        destinationIp && route->destPortRef == smPortNumber(object.getPortRef()) && route->dest.channel == wanted;
    if (!source && !destination) {
        OsLibDeviceSynchFacadeC::freeBuf(&route);
        return false;
    }
    if (sourceIp) route->src.channel = route->src.channel - 1;
    if (destinationIp) route->dest.channel = route->dest.channel - 1;
    setupIpPhone(result, object, route, direction);
    OsLibDeviceSynchFacadeC::freeBuf(&route);
    return true;
}

void CrSwiMgrC::setupIpPhone(CrConErrorC& result, CrSwiSwiObjC& object, GetRouteRespRec* route,
                             CrT38DirectionEnu direction)
{
    const RouteSideS source = sourceOf(*route);
    const RouteSideS destination = destinationOf(*route);
    auto isObject = [&](RouteSideS const& side) {
        return side.portRef == object.getPortRef() && side.channel == object.getChannel() && isIpEnd(side.portRef);
    };
    const bool ownIsSource = isObject(source);
    const RouteSideS own = ownIsSource ? source : destination;
    const RouteSideS peer = ownIsSource ? destination : source;
    const CrIPInformationC phoneInfo = detailsOf(*route, own, peer);
    CrIPInformationC rtpInfo = detailsOf(*route, peer, own);
    memcpy(&rtpInfo.t38Parameters, route->t38Parameters, sizeof rtpInfo.t38Parameters);
    rtpInfo.fopToneDetection = route->fopToneDetection;
    rtpInfo.t38Direction = direction;
    if (smPortNumber(peer.portRef) == 0) {
        crswi__mgrText("%s", "Failed to get route info, No ipPhone in route");
        result.setError(CrConErrorC::NoRouteInfo);
        return;
    }
    auto* phone = dynamic_cast<CrAceIpPhoneC*>(object.getAcePtr());
    if (phone == nullptr) return;
    const bool peerIsIpEnd = isIpEnd(peer.portRef);
    bool configured = false;
    if (CrAceC* rtp = phone->getRtpAce()) {
        if (phone->getRtpPortRef() == peer.portRef && phone->getRtpBChannel() == peer.channel) {
            if (!rtp->configureIP(result, rtpInfo)) {
                result.setError(CrConErrorC::NoRouteInfo);
                return;
            }
            configured = true;
        } else {
            if (tracingEnabled()) {
                char note[200];
                const unsigned oldPort = smPortNumber(phone->getRtpPortRef());
                if (peerIsIpEnd)
                    snprintf(note, sizeof note, "Reseting RTP ACE PTR with pRef:%03u,%03u", oldPort,
                             phone->getRtpBChannel());
                else
                    snprintf(note, sizeof note, "Overwriting RTP ACE PTR pRef:%03u,%03u with pRef:%03u,%03u", oldPort,
                             phone->getRtpBChannel(), unsigned(smPortNumber(peer.portRef)), peer.channel);
                crswi__mgrNote("%s", note);
            }
            phone->resetPeerAceP();
            rtp->resetPeerAceP();
        }
    }
    phone->setIpPhoneIpInfo(phoneInfo);
    ArNodeIdC localNode = CrSwiAsynchProxyC::getLocalNodeId();
    if (peerIsIpEnd) {
        // Phone to phone: the media go straight between them.
        object.setLocal(true);
        object.setNodeId(localNode);
        return;
    }
    ArNodeIdC peerNode = SmAllAsynchFacadeC::sendAndWaitGetNodeId(peer.portRef);
    if (peerNode != localNode) {
        if (!allocateRemoteSwitchObject(result, peer.portRef, peer.channel, peerNode)) return;
        configureIpRemote(result, peer.portRef, peer.channel, rtpInfo, peerNode);
        phone->setRtpAce(nullptr, peer.portRef, peer.channel);
        object.setPhysPortRef(peer.portRef);
        object.setPhysChannel(peer.channel);
        object.setLocal(false);
        object.setNodeId(peerNode);
        if (object.isDtmfReceiverActive()) restartDtmfReceiver(result, object);
        return;
    }
    if (configured) return;
    const unsigned type = static_cast<unsigned char>(SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(peer.portRef));
    if (!isMediaSwitchType(type)) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20331, 0, smPortNumber(peer.portRef), peer.channel, type,
                                            ArNodeIdC());
        if (tracingEnabled()) {
            char line[120];
            snprintf(line, sizeof line, "Swimgr, Failed to build IP media switch object, incorrect port type:%03u, ",
                     type);
            crswi__portText((std::string(line) + "pRef:%03u,").c_str(), smPortNumber(peer.portRef), peer.channel, true,
                            CrMonSwiMonAsynchFacadeC::sendSwitchingError);
        }
        return;
    }
    // Its own result: a refused RTP object does not fail the request.
    CrConErrorC allocation;
    if (!allocateSwitchObject(allocation, peer.portRef, peer.channel, SmPortInterfaceTypeC(type), SmCountryEnum(),
                              SwitchPortParamUnion(), nullptr, false)) {
        if (tracingEnabled()) {
            char line[120];
            snprintf(line, sizeof line, "Swimgr, Failed to allocate IP media switch object, port type:%03u, ", type);
            crswi__portText((std::string(line) + "pRef:%03u,").c_str(), smPortNumber(peer.portRef), peer.channel, true,
                            CrMonSwiMonAsynchFacadeC::sendSwitchingError);
        }
        return;
    }
    CrSwiSwiObjC* rtpObject = CrSwiSwiObjContainerC::getInstance().findSwitchObject(peer.portRef, peer.channel);
    CrAceC* rtp = rtpObject != nullptr ? rtpObject->getAcePtr() : nullptr;
    phone->setRtpAce(rtp, peer.portRef, peer.channel);
    if (rtp != nullptr) {
        CrConErrorC ignored;
        rtp->configureIP(ignored, rtpInfo);
    }
    object.setPhysPortRef(peer.portRef);
    object.setPhysChannel(peer.channel);
    object.setNodeId(localNode);
    object.setLocal(true);
    if (object.isDtmfReceiverActive()) restartDtmfReceiver(result, object);
}

bool CrSwiMgrC::bindIpEndpointToNode(CrConErrorC& result, unsigned short routeId, std::uint32_t connId)
{
    if (routeId == 0) return false;
    GetRouteRespRec* route = getRouteInfo(result, routeId, connId);
    if (route == nullptr) return false;
    bool bound = false;
    for (RouteSideS const& side : {sourceOf(*route), destinationOf(*route)}) {
        if (!isIpEnd(side.portRef)) continue;
        CrSwiSwiObjC* object = nullptr;
        if (CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, side.portRef, side.channel - 1, object) &&
            connectIpPhone(result, *object, routeId, connId, CrT38DirectionUndef))
            bound = true;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&route);
    return bound;
}

bool CrSwiMgrC::allocateRemoteSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                                           ArNodeIdC const& node)
{
    const SmPortInterfaceTypeC type = SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(portRef);
    phoneValues(SwitchMonSwiMgrRemoteAllocate, unsigned(static_cast<unsigned short>(node)),
           static_cast<unsigned char>(type), smPortNumber(portRef), channel);
    auto* request = static_cast<SwitchObjectAllocRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectAllocRec), SwitchObjectAllocSig));
    request->flag = false;
    request->portRef = smPortNumber(portRef);
    request->portType = static_cast<unsigned char>(type);
    request->channel = channel;
    request->country = SmCountryEnum();
    request->name[0] = '\0';
    auto* sig = reinterpret_cast<SigRec*>(request);
    if (sendSigToRemoteNode(result, sig, node)) return true;
    crswi__mgrText("%s", "Allocate Switch Object aborted, Link Handler failed");
    result.setPortRefChannel1(portRef, channel);
    return false;
}

bool CrSwiMgrC::configureIpRemote(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                                  CrIPInformationC const& info, ArNodeIdC const& node)
{
    auto* request = static_cast<SwitchObjectIPRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectIPRec), SwitchObjectConfigureIPSig));
    request->flag = false;
    request->portRef = smPortNumber(portRef);
    request->channel = channel;
    crswi__fillIpRecord(*request, info);
    phoneValues(SwitchMonSwiMgrRemoteIpConfig, unsigned(static_cast<unsigned short>(node)), smPortNumber(portRef), channel,
           info.localUdpPort, info.peerIpAddress, info.peerUdpPort);
    auto* sig = reinterpret_cast<SigRec*>(request);
    if (sendSigToRemoteNode(result, sig, node)) return true;
    if (tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendConMgrError(HeapStr("Failed to configure WEM, signal to remote Switching failed"));
    return false;
}

void CrSwiMgrC::restartDtmfReceiver(CrConErrorC& result, CrSwiSwiObjC const& object)
{
    auto* request = static_cast<SwitchStartDtmfReceiverRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchStartDtmfReceiverRec), 0x6C28));
    unsigned short portRef = 0;
    unsigned short reportPortRef = 0;
    unsigned channel = 0;
    unsigned reportChannel = 0;
    ArSigSwitchProcessIdEnu process{};
    bool flag1 = false;
    bool flag2 = false;
    object.getDtmfRecData(portRef, channel, process, reportPortRef, reportChannel, flag1, flag2);
    request->portRef = portRef;
    request->channel = channel;
    request->process = process;
    request->flag1 = flag1;
    request->flag2 = flag2;
    request->reportPortRef = reportPortRef;
    request->reportChannel = reportChannel;
    if (!startDtmfReceiver(result, request) && tracingEnabled()) {
        char line[120];
        snprintf(line, sizeof line, "Could not start a DTMF receiver for pRef:%03u,%u", unsigned(portRef), channel);
        CrMonSwiMonAsynchFacadeC::sendSwitchingError(HeapStr(line));
    }
    OsLibDeviceSynchFacadeC::freeBuf(&request);
}
