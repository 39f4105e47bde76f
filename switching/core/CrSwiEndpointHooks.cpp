#include "CrSwiEndpointHooks.h"

#include "CrMgrMusicOnHoldC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiThreads.h"

#include "CrAceAnalogHooks.h"
#include "CrAceDectHooks.h"
#include "CrAceHooks.h"
#include "CrAcsHooks.h"
#include "CrWplAsynchFacadeC.h"
#include "CrConConnPathC.h"
#include "CrConDectTsAdminC.h"
#include "CrConH2MTimeSlotAdminC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrIpPhoneHooks.h"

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

bool mohForIpPhones() { return CrMgrMusicOnHoldC::getInstance()->getMohForIPPhones(); }

unsigned switchingProcess() { return crSwiContProc_; }

bool removeWrite(CrConConnPathC* path, CrAceC* ace) { return path != nullptr && path->removeAceWriteAccess(ace); }
bool removeRead(CrConConnPathC* path, CrAceC* ace) { return path != nullptr && path->removeAceReadAccess(ace); }
bool restoreRead(CrConConnPathC* path, CrAceC* ace) { return path != nullptr && path->restoreAceReadAccess(ace); }
bool restoreWrite(CrConConnPathC* path, CrAceC* ace) { return path != nullptr && path->restoreAceWriteAccess(ace); }
bool setRxTs(CrConConnPathC* path, CrAceC* ace, CrConTimeSlotC& slot) { return path != nullptr && path->setRxTs(ace, slot); }

bool h2mAllocateAny(unsigned char& highway, unsigned char& slot)
{
    return CrConH2MTimeSlotAdminC::getInstance()->allocateAny(highway, slot);
}
bool h2mAllocateOnHw(unsigned char highway, unsigned char& slot)
{
    return CrConH2MTimeSlotAdminC::getInstance()->allocateOnHw(highway, slot, false);
}
void h2mFree(unsigned char highway, unsigned char slot) { CrConH2MTimeSlotAdminC::getInstance()->free(highway, slot); }
void dectSynchSlots(unsigned char& h2mSlot, unsigned char& logicalSlot)
{
    h2mSlot = CrConH2MTimeSlotAdminC::getInstance()->getDrzDectSynchH2mTimeslot();
    logicalSlot = CrConH2MTimeSlotAdminC::getInstance()->getDrzDectSynchH8mTimeslot();
}
bool h8mAllocate(CrConErrorC& result, CrConTimeSlotC& slot)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    return admin != nullptr && admin->allocate(result, slot);
}
void h8mFree(CrConTimeSlotC const& slot)
{
    if (CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load()) admin->free(slot);
}

bool startDtmfSign(CrConConnPathC* path, CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone, CrAceC* ace)
{
    return path != nullptr && path->startDtmfSign(result, outcome, tone, ace);
}
bool stopDtmfSign(CrConConnPathC* path, CrConErrorC& result, CrConDtmfEnum& outcome, CrAceC* ace)
{
    return path != nullptr && path->stopDtmfSign(result, outcome, ace);
}
bool peerH2MSlot(CrConConnPathC* path, CrAceC* ace, unsigned char& highway, unsigned char& slot)
{
    return path != nullptr && path->getPeerH2MHwTs(ace, highway, slot);
}

bool allocateDectTs(SmPortReferenceC const& port, unsigned short channel, unsigned char& highway, unsigned char& slot)
{
    return CrConDectTsAdminC::getInstance()->allocateDectTs(port, channel, highway, slot);
}
void freeDectTs(SmPortReferenceC const& port, unsigned short channel)
{
    CrConDectTsAdminC::getInstance()->free(port, channel);
}

}  // namespace

void crswi__installEndpointHooks()
{
    cracs__installHooks({&CrSwiAsynchProxyC::getCountry, musicSource, playMusic, stopMusic,
                         &CrSwiAsynchProxyC::fskSignalIsV23, switchingProcess});
    crace__installHooks({removeWrite, removeRead, restoreRead, restoreWrite, setRxTs, h2mAllocateAny, h2mAllocateOnHw,
                         h2mFree, dectSynchSlots, h8mAllocate, h8mFree, startDtmfSign, stopDtmfSign, peerH2MSlot,
                         &CrWplAsynchFacadeC::sendStartCallRecording});
    cripphone__installHooks({&CrSwiAsynchProxyC::localNodeIsSatellite, mohForIpPhones});
    crace__installAnalogHooks({&CrSwiAsynchProxyC::getToneGenAttenuation, &CrSwiAsynchProxyC::localNodeIsSatellite});
    crace__installDectHooks({allocateDectTs, freeDectTs});
}
