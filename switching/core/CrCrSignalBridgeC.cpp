#include "CrCrSignalBridgeC.h"

#include "AudioPlayerRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstring>

void CrCrSignalBridgeC::crStartMusicOnHold(SmPortReferenceC const& port, unsigned short channel,
                                           unsigned char highway, unsigned char slot, unsigned char numberOfFiles,
                                           unsigned short length, char const* list, CrMusicVolumeC const& volume)
{
    auto* start = static_cast<AudioPlayerStartMusicOnHoldRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
        unsigned(offsetof(AudioPlayerStartMusicOnHoldRec, list)) + length + 2, AudioPlayerStartMusicOnHoldSig));
    if (start == nullptr) return;
    start->flag = false;
    start->portRef = static_cast<unsigned short>(port);
    start->channel = channel;
    start->highway = highway;
    start->slot = slot;
    start->volume = volume;
    start->numberOfFiles = numberOfFiles;
    start->listLength = length;
    memcpy(start->list, list, length);
    auto* sig = reinterpret_cast<SigRec*>(start);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crSwiContProc, true);
}

void CrCrSignalBridgeC::crStopMusicOnHold(SmPortReferenceC const& port, unsigned short channel)
{
    auto* stop = static_cast<AudioPlayerStopPlayRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(AudioPlayerStopPlayRec), AudioPlayerStopMusicOnHoldSig));
    if (stop == nullptr) return;
    stop->flag = false;
    stop->portRef = static_cast<unsigned short>(port);
    stop->channel = channel;
    auto* sig = reinterpret_cast<SigRec*>(stop);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crSwiContProc, true);
}
