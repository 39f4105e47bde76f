#include "CrSwiEndpointHooks.h"

#include "CrMgrMusicOnHoldC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiThreads.h"

#include "CrAcsHooks.h"

namespace {

CrMusicSourceC musicSource()
{
    CrMusicSourceC source;
    CrMusicVolumeC volume;
    CrMgrMusicOnHoldC::getInstance()->getMohSettings(CrSwiAsynchProxyC::getLocalNodeId(), source, volume);
    return source;
}

bool playMusic() { return CrMgrMusicOnHoldC::getInstance()->play(0, 0); }

bool stopMusic() { return CrMgrMusicOnHoldC::getInstance()->stop(0, 0); }

unsigned switchingProcess() { return crSwiContProc_; }

}  // namespace

void crswi__installEndpointHooks()
{
    cracs__installHooks({&CrSwiAsynchProxyC::getCountry, musicSource, playMusic, stopMusic,
                         &CrSwiAsynchProxyC::fskSignalIsV23, switchingProcess});
}
