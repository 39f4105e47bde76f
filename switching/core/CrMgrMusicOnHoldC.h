#pragma once
// What a held party hears on this node, and the internal music: the first
// endpoint that needs it starts the audio player on the music file, the
// last one stops it. A newly delivered music file is taken over by renaming
// it with the prefix "used.". Settings of another node go to that node's
// switching process from the master, and are read from the system
// database. Used only on the switching process's thread.

#include "ArNodeIdC.h"
#include "CrMusicSourceC.h"
#include "CrMusicVolumeC.h"
#include "SmPortReferenceC.h"

#include <string>

struct SigRec;

class CrMgrMusicOnHoldC {
public:
    static CrMgrMusicOnHoldC* getInstance();
    virtual ~CrMgrMusicOnHoldC() = default;

    // Asks the system database for the node's music-on-hold entry; the flag
    // is not used.
    void init(ArNodeIdC const& node, bool) const;
    bool create(ArNodeIdC const& node) const;
    bool destroy(ArNodeIdC const& node) const;

    // False only when forwarding to another node failed.
    bool setMohSettings(ArNodeIdC const& node, CrMusicSourceC const& source, CrMusicVolumeC const& volume);
    void getMohSettings(ArNodeIdC const& node, CrMusicSourceC& source, CrMusicVolumeC& volume) const;
    bool setMusicFileName(ArNodeIdC const& node, std::string const& name);
    bool setMohForIPPhones(ArNodeIdC const& node, bool on);
    bool getMohForIPPhones() const { return myIpPhonesPlayMusic; }

    // Count the users of the internal music; the arguments are not used.
    bool play(unsigned, unsigned);
    bool stop(unsigned, unsigned);
    // Finds and takes over the music file; false when there is none.
    bool evalFileNameToPlay(std::string& name);

private:
    CrMgrMusicOnHoldC();

    // The own node's file name: the part after the last "/".
    void takeFileName(std::string const& name);
    // A setting for another node, sent to its switching process when this
    // node is the master; false when the send failed (reported with the
    // node and detail).
    static bool forward(SigRec* sig, ArNodeIdC const& node, unsigned detail);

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
