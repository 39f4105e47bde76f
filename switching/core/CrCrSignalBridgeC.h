#pragma once
// Music-on-hold starts and stops, sent to this node's switching process,
// which has the audio player play them.

#include "CrMusicVolumeC.h"
#include "SmPortReferenceC.h"

class CrCrSignalBridgeC {
public:
    static void crStartMusicOnHold(SmPortReferenceC const& port, unsigned short channel, unsigned char highway,
                                   unsigned char slot, unsigned char numberOfFiles, unsigned short length,
                                   char const* list, CrMusicVolumeC const& volume);
    static void crStopMusicOnHold(SmPortReferenceC const& port, unsigned short channel);
};
