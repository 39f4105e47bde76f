#pragma once
// What a held party hears on this node, and the internal music: the first
// endpoint that needs it starts the audio player on the music file, the
// last one stops it. A newly delivered music file is taken over by renaming
// it with the prefix "used.". Used only on the switching process's thread.

#include "ArNodeIdC.h"
#include "CrMusicSourceC.h"
#include "CrMusicVolumeC.h"
#include "SmPortReferenceC.h"

#include <string>

class CrMgrMusicOnHoldC {
public:
    static CrMgrMusicOnHoldC* getInstance();
    virtual ~CrMgrMusicOnHoldC() = default;

    // The own node's settings; another node's are not kept here.
    bool setMohSettings(ArNodeIdC const& node, CrMusicSourceC const& source, CrMusicVolumeC const& volume);
    void getMohSettings(ArNodeIdC const& node, CrMusicSourceC& source, CrMusicVolumeC& volume) const;

    // Count the users of the internal music; the arguments are not used.
    bool play(unsigned, unsigned);
    bool stop(unsigned, unsigned);
    // Finds and takes over the music file; false when there is none.
    bool evalFileNameToPlay(std::string& name);

private:
    CrMgrMusicOnHoldC();

    unsigned char myUsers = 0;
    SmPortReferenceC myPortRef;
    unsigned short myChannelBase = 41;
    unsigned char myHighway = 0;
    unsigned char mySlot = 2;
    CrMusicSourceC mySource = CrMusicSourceC(7);
    CrMusicVolumeC myVolume = CrMusicVolumeC(0);
    bool myIpPhonesPlayMusic = true;
    std::string myDirectory = "/home/orbalin/voice/music";
    std::string myFileName = "moh.wav";
    std::string myUsedPart;
    std::string myPrefix = "used.";
};
