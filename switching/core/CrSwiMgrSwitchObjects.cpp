// Allocation, sharing and freeing of switch objects, with the endpoint kind
// chosen by the port's interface type, on this node or on another.

#include "CrSwiMgrC.h"

#include "CrConMgrC.h"

#include "CrAceFactoryC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchObjectRecords.h"

#include "CrAceAnalogC.h"
#include "CrAceAnalogModemC.h"
#include "CrAceAudioPlayerC.h"
#include "CrAceDectC.h"
#include "CrAceFskSenderC.h"
#include "CrAceHdlcC.h"
#include "CrAceIPMediaProxyC.h"
#include "CrAceIPMediaSwitchC.h"
#include "CrAceIpPhoneC.h"
#include "CrAceIsdnC.h"
#include "CrAceMusicC.h"
#include "CrAceVx3C.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "D3Vx3SbInfoAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

#include <cstdio>
#include <cstring>

namespace {

void switchObjectError(char const* text, SmPortReferenceC const& portRef, unsigned channel)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    char line[200];
    snprintf(line, sizeof line, "%spRef:%03u,%03u", text, unsigned(static_cast<unsigned short>(portRef)), channel);
    CrMonSwiMonAsynchFacadeC::sendSwiMgrError(HeapStr(line));
}

void switchObjectError(char const* text)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrError(HeapStr(text));
}

void swiMgrRecord(SwitchMonSwiMgrEnu kind, SmPortReferenceC const& portRef, unsigned channel, unsigned a = 0,
                  unsigned b = 0, char const* text = nullptr)
{
    if (CrSwiMgrC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(kind, a, b, portRef, channel, 0, 0xFFFF, 0, 0, text);
}

void swiMgrValues(SwitchMonSwiMgrEnu kind, unsigned v1, unsigned v2, unsigned v3, unsigned v4, unsigned v5 = 0,
                  unsigned v6 = 0)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(kind, v1, v2, v3, v4, v5, v6);
}

void refuse(CrConErrorC& result, CrConErrorC::SwitchingError error, SmPortReferenceC const& portRef,
            unsigned channel)
{
    result.setError(error);
    result.setPortRefChannel1(portRef, channel);
}

bool isAnalogPort(unsigned type)
{
    return type == SmPortInterfaceTypeC::AnalogS || type == SmPortInterfaceTypeC::AnalogT ||
           type == SmPortInterfaceTypeC::DoorIntercom;
}

bool isReusedType(unsigned type)
{
    return type == SmPortInterfaceTypeC::Rtp || type == SmPortInterfaceTypeC::Yag ||
           type == SmPortInterfaceTypeC::MediaServer || type == SmPortInterfaceTypeC::MediaProxy;
}

}  // namespace

bool CrSwiMgrC::allocateSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                                     SmPortInterfaceTypeC const& portType, SmCountryEnum const& country,
                                     SwitchPortParamUnion const& param, char const* text, bool flag)
{
    const unsigned type = static_cast<unsigned char>(portType);
    swiMgrRecord(SwitchMonSwiMgrAllocate, portRef, channel, 0, type, text);
    CrSwiSwiObjContainerC& registry = CrSwiSwiObjContainerC::getInstance();
    CrSwiSwiObjC* object = registry.findSwitchObject(portRef, channel);
    if (object != nullptr) {
        if (isReusedType(type)) {
            if (tracingEnabled()) {
                char note[120];
                snprintf(note, sizeof note,
                         "Reuse RTP switch object as it is already allocated, pRef:%03u,%03u", unsigned(smPortNumber(portRef)),
                         channel);
                CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(note));
            }
            if (CrAceC* ace = object->getAcePtr()) {
                if (CrAceC* peer = ace->getPeerAceP()) peer->resetPeerAceP();
                ace->resetPeerAceP();
            }
            return true;
        }
        switchObjectError("Allocate Switch Object aborted, Obj in use, ", portRef, channel);
        refuse(result, CrConErrorC::ObjInUse, portRef, channel);
        result.setPortType(portType);
        return false;
    }
    object = new CrSwiSwiObjC(portRef, channel, portType);
    registry.storeSwitchObject(portRef, channel, object);
    CrAceC* ace = nullptr;
    if (object->getLocal()) {
        bool knownType = true;
        ace = createAce(*object, portRef, channel, portType, country, param, flag, knownType);
        if (!knownType) {
            switchObjectError("Allocate Switch Object aborted, Default Source cannot be created");
            refuse(result, CrConErrorC::InvalidPortType, portRef, channel);
            result.setPortType(portType);
            dropObject(object);
            return false;
        }
    }
    if (!object->getLocal()) return allocateRemote(result, object, country, param, text, flag);
    if (ace == nullptr) {
        switchObjectError("Allocate Switch Object aborted, Switch object was not created");
        refuse(result, CrConErrorC::InternalError, portRef, channel);
        result.setPortType(portType);
        dropObject(object);
        return false;
    }
    if (!ace->link(result)) {
        switchObjectError("Allocate Switch Object aborted, Could not link to switch object");
        refuse(result, CrConErrorC::InternalError, portRef, channel);
        result.setPortType(portType);
        CrConErrorC scratch;
        ace->unlink(scratch);
        dropObject(object);
        return false;
    }
    object->setAcePtr(ace);
    return true;
}

// knownType false: the type has no endpoint class here (nor a creation in
// the program's factory).
CrAceC* CrSwiMgrC::createAce(CrSwiSwiObjC& object, SmPortReferenceC const& portRef, unsigned channel,
                             SmPortInterfaceTypeC const& portType, SmCountryEnum const& country,
                             SwitchPortParamUnion const& param, bool flag, bool& knownType)
{
    CrAceFactoryC& factory = CrAceFactoryC::getInstance();
    CrAceC* ace = nullptr;
    switch (static_cast<unsigned char>(portType)) {
    case SmPortInterfaceTypeC::AnalogS:
    case SmPortInterfaceTypeC::AnalogT:
    case SmPortInterfaceTypeC::DoorIntercom: {
        CrAceAnalogC* analog = nullptr;
        getAceAnalog(portRef, analog, country);
        ace = analog;
        break;
    }
    case SmPortInterfaceTypeC::BasicS:
    case SmPortInterfaceTypeC::BasicT:
    case SmPortInterfaceTypeC::IPInterface:
    case SmPortInterfaceTypeC::PrimaryT2:
    case SmPortInterfaceTypeC::PrimaryT2Cas:
    case SmPortInterfaceTypeC::PrimaryT2T1: ace = factory.createIsdn(portRef, channel, country); break;
    case SmPortInterfaceTypeC::Dect:
        return portRef == CrSwiSwiObjC::localObjectsPortRef ? createDectAce(object, channel, country, param) : nullptr;
    case SmPortInterfaceTypeC::HdlcTerminalAdaptor: ace = factory.createHdlc(portRef, channel); break;
    case SmPortInterfaceTypeC::MusicSource: ace = factory.createMusic(portRef, channel); break;
    case SmPortInterfaceTypeC::Fladix:
        if (!mySatellite &&
            D3Vx3SbInfoAsynchFacadeC::sendAndWaitIsASystemBase(portRef, static_cast<unsigned char>(channel)))
            return nullptr;
        ace = factory.createVx3(portRef, channel, country, false, false);
        break;
    case SmPortInterfaceTypeC::AudioPlayer: ace = factory.createAudioPlayer(portRef, channel); break;
    case SmPortInterfaceTypeC::FladixIP: ace = factory.createIpPhone(portRef, channel, CrAceProtocol1, country); break;
    case SmPortInterfaceTypeC::SipSubs:
    case SmPortInterfaceTypeC::SipTrunk: ace = factory.createIpPhone(portRef, channel, CrAceProtocol2, country); break;
    case SmPortInterfaceTypeC::Rtp: ace = factory.createIPMediaSwitch(portRef, channel); break;
    case SmPortInterfaceTypeC::DectSynch: {
        SmCountryEnum system = country;
        if (static_cast<unsigned char>(country) == SmCountryEnum::Undef) {
            ArVntCountryEnu code = ArVntCountryUndef;
            CrSwiAsynchProxyC::getCountry(code);
            system = SmCountryEnum(static_cast<unsigned char>(code));
        }
        ace = factory.createVx3(portRef, channel, system, true, flag);
        break;
    }
    case SmPortInterfaceTypeC::FskSender: ace = factory.createFskSender(portRef, channel); break;
    case SmPortInterfaceTypeC::AnalogModem: ace = factory.createAnalogModem(portRef); break;
    case SmPortInterfaceTypeC::ZUTE: ace = factory.createVx3(portRef, channel, country, false, false); break;
    case SmPortInterfaceTypeC::MediaProxy:
        if (staMediaProxyUseOn) {
            ace = factory.createIPMediaProxy(portRef, channel);
            break;
        }
        OsLibDeviceSynchFacadeC::ramlogPrintf("  crswimgrc(%i)", 832);
        switchObjectError("Allocate Switch Object aborted, MediaProxy Source cannot be created");
        knownType = false;
        return nullptr;
    default: knownType = false; return nullptr;
    }
    // A class this program lacks counts as a type without endpoint.
    if (ace == nullptr) knownType = false;
    return ace;
}

CrAceC* CrSwiMgrC::createDectAce(CrSwiSwiObjC& object, unsigned channel, SmCountryEnum const& country,
                                 SwitchPortParamUnion const& param)
{
    const SmPortReferenceC dectPort(param.portRef);
    const unsigned dectChannel = param.channel;
    if (tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(SwitchMonSwiMgrDectBChannelInfo, 0, param.bChannelInfo,
                                                       CrSwiSwiObjC::localObjectsPortRef, channel, smPortNumber(dectPort),
                                                       dectChannel, 0, 0);
    if (static_cast<unsigned char>(SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(dectPort)) !=
        SmPortInterfaceTypeC::Fladix)
        return nullptr;
    ArNodeIdC node = SmAllAsynchFacadeC::sendAndWaitGetNodeId(dectPort);
    if (node == CrSwiAsynchProxyC::getLocalNodeId()) {
        CrAceDectC* dect = CrAceFactoryC::getInstance().createDect(CrSwiSwiObjC::localObjectsPortRef, channel, country);
        if (dect == nullptr) return nullptr;
        // A deassign here finds no link and deletes the endpoint.
        const unsigned uniqueId = dect->getUniquePerClassObjId();
        dect->setBChannelInfo(param.bChannelInfo, dectPort, static_cast<unsigned short>(dectChannel));
        if (!CrAcsC::stillExists(dect, uniqueId)) return nullptr;
        object.setLocal(true);
        return dect;
    }
    object.setLocal(false);
    object.setNodeId(node);
    swiMgrValues(SwitchMonSwiMgrRemoteAllocate, static_cast<unsigned short>(node), SmPortInterfaceTypeC::Dect,
                 CrSwiSwiObjC::localObjectsPortRef, param.handsetId);
    return nullptr;
}

bool CrSwiMgrC::allocateRemote(CrConErrorC& result, CrSwiSwiObjC* object, SmCountryEnum const& country,
                               SwitchPortParamUnion const& param, char const* text, bool flag)
{
    const SmPortReferenceC portRef = object->getPortRef();
    const unsigned channel = object->getChannel();
    const unsigned type = static_cast<unsigned char>(object->getPortType());
    swiMgrValues(SwitchMonSwiMgrRemoteAllocate, static_cast<unsigned short>(object->getNodeId()), type,
                 smPortNumber(portRef), channel);
    const size_t textSize = text != nullptr ? strlen(text) + 1 : 1;
    auto* request = static_cast<SwitchObjectAllocRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectAllocRec) + (text != nullptr ? textSize : 0), SwitchObjectAllocSig));
    bool sent = false;
    if (request != nullptr) {
        request->flag = false;
        request->portRef = smPortNumber(portRef);
        request->portType = static_cast<unsigned char>(type);
        request->channel = channel;
        request->allocFlag = flag;
        request->country = country;
        if (type == SmPortInterfaceTypeC::Dect) request->param = param;
        if (text != nullptr) memcpy(request->name, text, textSize);
        auto* sig = reinterpret_cast<SigRec*>(request);
        sent = sendSigToRemoteNode(result, sig, object->getNodeId());
    }
    if (sent) return true;
    switchObjectError("Allocate Switch Object aborted, Link Handler failed");
    refuse(result, CrConErrorC::InternalError, portRef, channel);
    dropObject(object);
    return false;
}

bool CrSwiMgrC::shareSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel) const
{
    swiMgrRecord(SwitchMonSwiMgrShare, portRef, channel);
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, portRef, channel, object)) {
        switchObjectError("Share switch object aborted, could not find switch object, ", portRef, channel);
        return false;
    }
    // An IP phone keeps its endpoint here while its media are on another node.
    if (object->getLocal() || isIpEnd(portRef)) {
        CrAceC* ace = object->getAcePtr();
        if (ace == nullptr || !ace->link(result)) {
            switchObjectError("Share Switch Object aborted, Could not link ObjId to switch object");
            result.setError(CrConErrorC::InternalError);
            return false;
        }
    }
    object->incShareCtr();
    return true;
}

bool CrSwiMgrC::freeSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel)
{
    swiMgrRecord(SwitchMonSwiMgrFree, portRef, channel);
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, portRef, channel, object)) {
        if (!mySatellite) {
            const ArNodeIdC node = SmAllAsynchFacadeC::sendAndWaitGetNodeId(portRef);
            if (!(node == CrSwiAsynchProxyC::getLocalNodeId())) {
                if (sendFree(result, portRef, channel, node)) {
                    result.setError(CrConErrorC::NoError);
                    return true;
                }
                return false;
            }
        }
        switchObjectError("Free switch object aborted, could not find switch object, ", portRef, channel);
        return false;
    }
    if (object->getLocal()) {
        if (CrAceC* ace = object->getAcePtr()) {
            // An endpoint that goes with its last link leaves the analog
            // container too, whatever type the port has by now.
            CrAceAnalogC* contained = nullptr;
            const bool goesFromContainer = ace->linkCount() == 1 && findInAnalogContainer(portRef, contained) &&
                                           static_cast<CrAceC*>(contained) == ace;
            if (!ace->unlink(result)) {
                switchObjectError("Free Switch Object aborted, switch object could not be unlinked, ", portRef, channel);
                return false;
            }
            if (goesFromContainer) removeFromAnalogContainer(portRef);
        } else if (tracingEnabled()) {
            char note[120];
            snprintf(note, sizeof note, "Swimgr, freeSWitchOject: ACE pointer is NULL for pRef: %03u,%u",
                     unsigned(smPortNumber(portRef)), channel);
            CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(note));
        }
        if (!object->decShareCtr()) dropObject(object);
        return true;
    }
    if (!object->decShareCtr()) {
        sendFree(result, object->getPhysPortRef(), object->getPhysChannel(), object->getNodeId());
        dropObject(object);
    }
    return true;
}

// The free request to the switching process of the port's node.
bool CrSwiMgrC::sendFree(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                         ArNodeIdC const& node)
{
    swiMgrValues(SwitchMonSwiMgrRemoteFree, static_cast<unsigned short>(node), smPortNumber(portRef), channel, 0);
    auto* request = static_cast<SwitchObjectCmdRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectCmdRec), SwitchObjectFreeSig));
    bool sent = false;
    if (request != nullptr) {
        request->flag = false;
        request->portRef = smPortNumber(portRef);
        request->channel = channel;
        auto* sig = reinterpret_cast<SigRec*>(request);
        sent = sendSigToRemoteNode(result, sig, node);
    }
    if (sent) return true;
    switchObjectError("Free Switch Object aborted, Link Handler failed");
    result.setError(CrConErrorC::LinkHandlerFailure);
    result.setPortRefChannel1(portRef, channel);
    return false;
}

void CrSwiMgrC::dropObject(CrSwiSwiObjC* object)
{
    // A connection that was not deleted first still lists it.
    for (auto const& entry : myConnections)
        if (entry.second != nullptr) entry.second->forgetSwiObj(object);
    removeSwitchObject(object->getPortRef(), object->getChannel());
    delete object;
}

void CrSwiMgrC::removeSwitchObject(SmPortReferenceC const& portRef, unsigned channel)
{
    CrSwiSwiObjContainerC::getInstance().removeSwitchObject(portRef, channel);
    if (isAnalogPort(static_cast<unsigned char>(SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(portRef))))
        removeFromAnalogContainer(portRef);
}

bool CrSwiMgrC::findAce(CrConErrorC& result, CrAceC*& ace, SmPortReferenceC const& portRef, unsigned channel) const
{
    ace = nullptr;
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, portRef, channel, object)) {
        switchObjectError("Could not find ACE for ", portRef, channel);
        return false;
    }
    ace = object->getAcePtr();
    return true;
}
