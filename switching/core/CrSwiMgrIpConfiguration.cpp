// IP details of a switch object: applied to its endpoint here, or passed
// on to the node that owns the object.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiIpRecord.h"
#include "CrSwiRouteQuery.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchObjectRecords.h"

#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"
#include "SwitchServiceRecords.h"

#include <cstdio>
#include <cstring>

namespace {

void values(SwitchMonSwiMgrEnu kind, ArNodeIdC const& node, unsigned portRef, unsigned channel)
{
    if (CrSwiMgrC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(kind, static_cast<unsigned short>(node), portRef, channel, 0, 0, 0);
}

// A copy of the request for the object's node, which knows nothing of
// this node's flag.
template <typename RecordT>
RecordT* copyForNode(RecordT* request)
{
    void* sig = request;
    auto* copy = static_cast<RecordT*>(OsLibDeviceSynchFacadeC::allocCopy(&sig));
    if (copy != nullptr) copy->flag = false;
    return copy;
}

}  // namespace

bool CrSwiMgrC::configureIP(CrConErrorC& result, SwitchObjectIPRec* request)
{
    const SmPortReferenceC portRef(request->portRef);
    const unsigned channel = request->channel;
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, portRef, channel, object)) {
        crswi__portText("ConfigureIP aborted, switch object not found, pRef:%03u,", smPortNumber(portRef), channel);
        return false;
    }
    values(SwitchMonSwiMgrConfigureIp, object->getNodeId(), smPortNumber(portRef), channel);
    if (!object->getLocal()) {
        values(SwitchMonSwiMgrConfigureIpForward, object->getNodeId(), smPortNumber(object->getPhysPortRef()),
               object->getPhysChannel());
        SwitchObjectIPRec* copy = copyForNode(request);
        if (copy != nullptr) {
            copy->portRef = smPortNumber(object->getPhysPortRef());
            copy->channel = object->getPhysChannel();
        }
        auto* sig = reinterpret_cast<SigRec*>(copy);
        if (sendSigToRemoteNode(result, sig, object->getNodeId())) return true;
        crswi__mgrText("%s", "ConfigureIP aborted, Link Handler failed");
        result.setPortRefChannel1(portRef, channel);
        return false;
    }
    CrAceC* ace = nullptr;
    if (!findAce(result, ace, portRef, channel) || ace == nullptr) {
        crswi__portText("ConfigureIP aborted, ACE not found, pRef:%03u,", smPortNumber(portRef), channel);
        return false;
    }
    return ace->configureIP(result, crswi__readIpRecord(*request));
}

bool CrSwiMgrC::updatePeerIPDetails(UpdatePeerIPDetailsNotifRec* request)
{
    CrConErrorC result;
    const SmPortReferenceC portRef(request->portRef);
    const unsigned channel = request->channel;
    CrSwiSwiObjC* object = CrSwiSwiObjContainerC::getInstance().findSwitchObject(portRef, channel);
    if (object == nullptr && tracingEnabled()) {
        char note[160];
        snprintf(note, sizeof note, "UpdateIP for switch object, pRef,channel %03u,%03u : Switch object not found",
                 unsigned(smPortNumber(portRef)), channel);
        CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(note));
    }
    if (object != nullptr && object->getLocal()) {
        values(SwitchMonSwiMgrConfigureIp, object->getNodeId(), smPortNumber(portRef), channel);
        CrIPInformationC info;
        info.routeStatusSuccess = true;
        info.localIpAddress = request->value;
        info.localUdpPort = request->localUdpPort;
        info.updatePortRefNr = request->peerPortRef;
        info.updateChannel = request->peerChannel;
        info.peerIpAddress = request->peerIpAddress;
        info.peerUdpPort = request->peerUdpPort;
        info.codecType = request->codec;
        info.frameLength = request->frameLength;
        memcpy(&info.auxiliary, request->auxiliary, sizeof info.auxiliary);
        info.updateValue = request->value2;
        memcpy(&info.t38Parameters, request->t38Parameters, sizeof info.t38Parameters);
        crswi__copyRouteText(info.txCryptoText, request->localCryptoText);
        crswi__copyRouteText(info.rxCryptoText, request->peerCryptoText);
        info.mediaDirection = request->direction;
        info.fopToneDetection = request->flag2;
        CrAceC* ace = object->getAcePtr();
        if (ace == nullptr) {
            crswi__mgrText("%s", "ConfigureIP aborted, embedded RTP ACE is not present");
            result.setError(CrConErrorC::InternalError);
            return false;
        }
        return ace->updateIP(result, info, info.mediaDirection);
    }
    if (mySatellite) return true;
    const ArNodeIdC node = SmAllAsynchFacadeC::sendAndWaitGetNodeId(portRef);
    if (node == CrSwiAsynchProxyC::getLocalNodeId()) return true;
    UpdatePeerIPDetailsNotifRec* copy = copyForNode(request);
    values(SwitchMonSwiMgrConfigureIpForward, node, smPortNumber(portRef), channel);
    auto* sig = reinterpret_cast<SigRec*>(copy);
    if (sendSigToRemoteNode(result, sig, node)) return true;
    crswi__mgrText("%s", "ConfigureIP aborted, Link Handler failed");
    return false;
}
