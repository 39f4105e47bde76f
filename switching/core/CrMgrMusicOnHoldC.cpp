#include "CrMgrMusicOnHoldC.h"

#include "CrCrSignalBridgeC.h"
#include "CrSwiAsynchProxyC.h"

#include "CrAcsTrace.h"
#include "SmPortInterfaceTypeC.h"
#include "SmSysDbAccessAsynchFacadeC.h"
#include "runSettings.h"

#include <cstdio>
#include <dirent.h>

namespace {

const unsigned char audioPlayerType = 13;

SmPortReferenceC audioPlayerPort()
{
    return CrSwiAsynchProxyC::getPortRef(SmPortInterfaceTypeC(audioPlayerType), CrSwiAsynchProxyC::getLocalNodeId());
}

void reportMusic(unsigned short code) { cracs__report('E', code); }

}  // namespace

CrMgrMusicOnHoldC* CrMgrMusicOnHoldC::getInstance()
{
    static CrMgrMusicOnHoldC* instance = new CrMgrMusicOnHoldC();
    return instance;
}

CrMgrMusicOnHoldC::CrMgrMusicOnHoldC() : myPortRef(audioPlayerPort()) {}

void CrMgrMusicOnHoldC::init(ArNodeIdC const& node, bool) const { SmSysDbAccessAsynchFacadeC::sendCreateMoh(node); }

bool CrMgrMusicOnHoldC::create(ArNodeIdC const& node) const
{
    init(node, false);
    return true;
}

bool CrMgrMusicOnHoldC::destroy(ArNodeIdC const& node) const
{
    return SmSysDbAccessAsynchFacadeC::sendAndWaitDestroyMoh(node);
}

bool CrMgrMusicOnHoldC::evalFileNameToPlay(std::string& name)
{
    const std::string directory = runsettings__productPath(myDirectory.c_str());
    DIR* scan = opendir(directory.c_str());
    if (scan == nullptr) return false;
    std::string used = myPrefix + myUsedPart;
    bool newFile = false;
    bool usedFile = false;
    while (dirent* entry = readdir(scan)) {
        if (myFileName == entry->d_name) newFile = true;
        if (used == entry->d_name) usedFile = true;
    }
    if (closedir(scan) != 0) reportMusic(20302);
    if (newFile) {
        if (usedFile && remove((directory + "/" + used).c_str()) != 0) reportMusic(20304);
        if (rename((directory + "/" + myFileName).c_str(), (directory + "/" + myPrefix + myFileName).c_str()) != 0)
            reportMusic(20305);
        myUsedPart = myFileName;
        used = myPrefix + myFileName;
    }
    if (!newFile && !usedFile) return false;
    name = myDirectory + "/" + used;
    return true;
}

bool CrMgrMusicOnHoldC::play(unsigned, unsigned)
{
    if (myUsers != 0) {
        cracs__note("MohMgr: Music on hold already started.");
    } else {
        cracs__note("MohMgr: Start music on hold.");
        if (myPortRef.isUndef()) myPortRef = audioPlayerPort();
        std::string name;
        if (!evalFileNameToPlay(name)) {
            reportMusic(20303);
            return false;
        }
        cracs__note("Moh file: " + name);
        CrCrSignalBridgeC::crStartMusicOnHold(myPortRef, static_cast<unsigned short>(myChannelBase - 1), myHighway,
                                              mySlot, 1, static_cast<unsigned short>(name.size() + 1), name.c_str(),
                                              myVolume);
    }
    ++myUsers;
    return true;
}

bool CrMgrMusicOnHoldC::stop(unsigned, unsigned)
{
    if (myUsers != 0) --myUsers;
    if (myUsers != 0) return true;
    cracs__note("MohMgr: Stop music on hold.");
    CrCrSignalBridgeC::crStopMusicOnHold(myPortRef, static_cast<unsigned short>(myChannelBase - 1));
    return true;
}
