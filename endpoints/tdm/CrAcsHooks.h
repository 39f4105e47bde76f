#pragma once
// What the connectable objects need from the switching core above them:
// the exchange's country, the node's music-on-hold source and player, the
// FSK signal kind. The switching process installs the real ones; until
// then nothing is asked: no country, no music, V.23, no switching process.

#include "ArVntCountryEnu.h"
#include "CrMusicSourceC.h"

struct CrAcsHooksS {
    // The exchange's country and its name.
    char const* (*country)(ArVntCountryEnu& country);
    // The music-on-hold source of this node.
    CrMusicSourceC (*musicSource)();
    // Start and stop of the internal music; false when that failed.
    bool (*playMusic)();
    bool (*stopMusic)();
    bool (*fskSignalIsV23)();
    // The switching process, to which the DSP detectors report.
    unsigned (*switchingProcess)();
};

void cracs__installHooks(CrAcsHooksS const& hooks);
CrAcsHooksS const& cracs__hooks();
