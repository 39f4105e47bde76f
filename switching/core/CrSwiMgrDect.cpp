// B-channel information of DECT handsets' switch objects (0x6C04): the
// handset's object is port reference 4094 with the handset's number as
// channel; its endpoint gets the base-station port's B channel, here or on
// the object's node.

#include "CrSwiMgrC.h"

#include "CrSwiMgrRequests.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchObjectRecords.h"

#include "CrAceDectC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

namespace {

const unsigned assignFirst = 0, assignSecond = 1;

}  // namespace

bool CrSwiMgrC::setBChannelInfo(CrConErrorC& result, unsigned short objNumber, CrBChanInfoEnum info,
                                SmPortReferenceC const& portRef, unsigned short channel)
{
    const SmPortReferenceC handsets(CrSwiSwiObjC::localObjectsPortRef);
    if (tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(SwitchMonSwiMgrDectBChannelInfo, 0, info, handsets, objNumber,
                                                       portRef, channel, 0, 0);
    if ((info == assignFirst || info == assignSecond) &&
        static_cast<unsigned char>(SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(portRef)) !=
            SmPortInterfaceTypeC::Fladix) {
        crswi__mgrText("SB portRef is not VX3 port");
        result.setError(CrConErrorC::InvalidPortType);
        result.setPortRefChannel1(portRef, channel);
        return false;
    }
    CrSwiSwiObjC* object = CrSwiSwiObjContainerC::getInstance().findSwitchObject(handsets, objNumber);
    if (object == nullptr) {
        crswi__mgrText("Set BChannel info aborted, switch object not found, pRef:%03u,%03u",
                       unsigned(CrSwiSwiObjC::localObjectsPortRef), unsigned(objNumber));
        return false;
    }
    if (!object->getLocal()) {
        if (setBChannelInfoRemote(result, objNumber, info, portRef, channel, object->getNodeId())) return true;
        crswi__mgrText("Set B channel info remote failed");
        return false;
    }
    if (auto* dect = dynamic_cast<CrAceDectC*>(object->getAcePtr())) return dect->setBChannelInfo(info, portRef, channel);
    result.setError(CrConErrorC::ObjNotFound);
    result.setPortRefChannel1(portRef, channel);
    return false;
}

bool CrSwiMgrC::setBChannelInfoRemote(CrConErrorC& result, unsigned short objNumber, CrBChanInfoEnum info,
                                      SmPortReferenceC const& portRef, unsigned short channel,
                                      ArNodeIdC const& node)
{
    auto* request = static_cast<SwitchObjectDestRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectDestRec), SwitchObjectSetBChannelInfoSig));
    if (request != nullptr) {
        request->flag = false;
        request->handsetId = objNumber;
        request->bChannelInfo = info;
        request->portRef = static_cast<unsigned short>(portRef);
        request->channel = channel;
        auto* sig = reinterpret_cast<SigRec*>(request);
        if (sendSigToRemoteNode(result, sig, node)) return true;
    }
    crswi__mgrText("Send B channel info remote  aborted, Link Handler failed");
    result.setError(CrConErrorC::LinkHandlerFailure);
    result.setPortRefChannel1(portRef, channel);
    return false;
}
