// Music-on-hold settings of a node: kept for the own node, sent on to
// another node's switching process from the master, read from the system
// database for another node.

#include "CrMgrMusicOnHoldC.h"

#include "CrSwiAsynchProxyC.h"
#include "SwitchCmdRecords.h"

#include "CrAcsTrace.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "SmSysDbAccessAsynchFacadeC.h"

#include <cstring>

namespace {

const unsigned forwardFailed = 20300;

bool ownNode(ArNodeIdC const& node) { return node == CrSwiAsynchProxyC::getLocalNodeId(); }

template <typename RecordT>
RecordT* allocFor(unsigned sigNo, ArNodeIdC const& node, unsigned size = sizeof(RecordT))
{
    auto* record = static_cast<RecordT*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (record == nullptr) return nullptr;
    record->flag = false;
    record->node = static_cast<unsigned short>(node);
    return record;
}

}  // namespace

bool CrMgrMusicOnHoldC::forward(SigRec* sig, ArNodeIdC const& node, unsigned detail)
{
    if (sig == nullptr) return true;
    unsigned tid = 0;
    // An unknown node gets nothing; a process not there yet gets the signal
    // through the layer's hunt once it appears.
    const bool known = OsLnhDeviceSynchFacadeC::osLnhHunt(&sig, node, OsLnh_crSwiContProc, &tid);
    if (known && tid != 0) {
        if (OsLnhDeviceSynchFacadeC::osLnhSend(&sig, node, OsLnh_crSwiContProc, true)) return true;
        cracs__report('E', forwardFailed, static_cast<unsigned short>(node), detail, 0);
        return false;
    }
    if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return true;
}

bool CrMgrMusicOnHoldC::setMohSettings(ArNodeIdC const& node, CrMusicSourceC const& source,
                                       CrMusicVolumeC const& volume)
{
    if (ownNode(node)) {
        mySource = source;
        myVolume = volume;
        HdPrtPortDeviceSynchFacadeC::setMusicVolume(volume);
        return true;
    }
    if (!CrSwiAsynchProxyC::localNodeIsMaster()) return true;
    auto* record = allocFor<SwitchMusicSettingsRec>(SwitchMusicSettingsSig, node);
    if (record != nullptr) {
        record->source = static_cast<unsigned char>(source);
        record->volume = static_cast<unsigned char>(volume);
    }
    return forward(reinterpret_cast<SigRec*>(record), node, static_cast<unsigned char>(source));
}

void CrMgrMusicOnHoldC::getMohSettings(ArNodeIdC const& node, CrMusicSourceC& source, CrMusicVolumeC& volume) const
{
    if (ownNode(node)) {
        source = mySource;
        volume = myVolume;
        return;
    }
    ArCsySequenceIdC sequence;
    SmSysDbAccessAsynchFacadeC::sendAndWaitGetMoh(node, source, volume, sequence);
}

bool CrMgrMusicOnHoldC::setMusicFileName(ArNodeIdC const& node, std::string const& name)
{
    if (ownNode(node)) {
        takeFileName(name);
        return true;
    }
    if (!CrSwiAsynchProxyC::localNodeIsMaster()) return true;
    auto* record = allocFor<SwitchMusicOnHoldFileNameRec>(
        SwitchMusicOnHoldFileNameSig, node, unsigned(sizeof(SwitchMusicOnHoldFileNameRec) + name.size() + 1));
    if (record != nullptr) memcpy(record->name, name.c_str(), name.size() + 1);
    forward(reinterpret_cast<SigRec*>(record), node, 0);
    return true;
}

void CrMgrMusicOnHoldC::takeFileName(std::string const& name)
{
    const std::string base = name.substr(name.rfind('/') + 1);
    // Only names of files in the music directory are ever renamed or deleted.
    if (base.empty() || base == "." || base == "..") return;
    myUsedPart = myUsedPart.empty() ? base : myFileName;
    myFileName = base;
}

bool CrMgrMusicOnHoldC::setMohForIPPhones(ArNodeIdC const& node, bool on)
{
    if (ownNode(node)) {
        myIpPhonesPlayMusic = on;
        return true;
    }
    if (!CrSwiAsynchProxyC::localNodeIsMaster()) return true;
    auto* record = allocFor<SwitchMusicOnHoldForIPPhonesRec>(SwitchMusicOnHoldForIPPhonesSig, node);
    if (record != nullptr) record->on = on;
    return forward(reinterpret_cast<SigRec*>(record), node, on ? 1 : 0);
}
