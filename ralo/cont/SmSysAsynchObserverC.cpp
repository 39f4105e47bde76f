#include "SmSysAsynchObserverC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const char systemManagerName[] = "smSysServerProc";
const unsigned subscriptionSize = 12;

void subscribe(unsigned sigNo, unsigned short signalNumber)
{
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(subscriptionSize, sigNo);
    if (sig == nullptr) return;
    const uint32_t number = htonl(signalNumber);
    memcpy(static_cast<unsigned char*>(sig) + 8, &number, sizeof number);
    unsigned tid = 0;
    OsLibDeviceSynchFacadeC::huntWithoutTmo(systemManagerName, &tid, &sig);
    if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
}

// The size a broadcast needs for the fields its handler reads.
unsigned neededSize(unsigned sigNo)
{
    switch (sigNo) {
    case SmSysNodeInServiceSig:
    case SmSysNodeOutOfServiceSig: return 10;
    case SmSysNodeStatusUpdateSig: return 12;
    case SmSysUpdateQoSSettingsSig: return 8 + sizeof(ArUpdateQoSSettingsS);
    default: return 8;
    }
}

unsigned short net16(const SigRec* sig)
{
    uint16_t value = 0;
    memcpy(&value, reinterpret_cast<const unsigned char*>(sig) + 8, sizeof value);
    return ntohs(value);
}

template <typename T>
const T& record(const SigRec* sig)
{
    return *reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(sig) + 8);
}

}  // namespace

void SmSysAsynchObserverC::attach(unsigned short signalNumber) { subscribe(SmSysAttachSig, signalNumber); }

void SmSysAsynchObserverC::detach(unsigned short signalNumber) { subscribe(SmSysDetachSig, signalNumber); }

bool SmSysAsynchObserverC::update(SigRec*& sig)
{
    const unsigned sigNo = sig->sigNo;
    if (sigNo == SmSysAttachSig || sigNo == SmSysDetachSig) {
        OsLibDeviceSynchFacadeC::send(&sig, OsLibDeviceSynchFacadeC::sender(&sig));
        sig = nullptr;
        return true;
    }
    if (getSignalName(sigNo)[0] == '?') return false;
    // A broadcast too short for its fields changes nothing.
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) >= neededSize(sigNo)) {
        switch (sigNo) {
        case SmSysNodeInServiceSig: handleNodeInService(ArNodeIdC(net16(sig))); break;
        case SmSysNodeOutOfServiceSig: handleNodeOutOfService(ArNodeIdC(net16(sig))); break;
        case SmSysBoardInServiceSig: handleBoardInService(record<ArBoardInServiceS>(sig)); break;
        case SmSysBoardOutOfServiceSig: handleBoardOutOfService(record<ArBoardOutOfServiceS>(sig)); break;
        case SmSysBoardRemovedSig: handleBoardRemoved(record<ArBoardRemovedS>(sig)); break;
        case SmSysUpdateQoSSettingsSig: handleUpdateQoSSettings(record<ArUpdateQoSSettingsS>(sig)); break;
        case SmSysMediaResourceUpdateSig: handleMediaResourceUpdate(record<ArMediaResourceUpdateS>(sig)); break;
        case SmSysNodeStatusUpdateSig: {
            uint32_t status = 0;
            memcpy(&status, reinterpret_cast<const unsigned char*>(sig) + 8, sizeof status);
            handleNodeStatusUpdate(static_cast<SmSysNodeStatusEnu>(ntohl(status)));
            break;
        }
        default: handleStartupComplete(); break;
        }
    }
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return true;
}

const char* SmSysAsynchObserverC::getSignalName(unsigned signalNumber)
{
    switch (signalNumber) {
    case SmSysNodeInServiceSig: return "NodeInService";
    case SmSysNodeOutOfServiceSig: return "NodeOutOfService";
    case SmSysBoardInServiceSig: return "BoardInService";
    case SmSysBoardOutOfServiceSig: return "BoardOutOfService";
    case SmSysBoardRemovedSig: return "BoardRemoved";
    case SmSysUpdateQoSSettingsSig: return "UpdateQoSSettings";
    case SmSysMediaResourceUpdateSig: return "MediaResourceUpdate";
    case SmSysNodeStatusUpdateSig: return "NodeStatusUpdate";
    case SmInfoStartupCompleteSig: return "SmInfoStartupComplete";
    default: return "???";
    }
}
