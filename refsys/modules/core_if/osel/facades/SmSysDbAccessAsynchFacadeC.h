#pragma once
// Database entries kept by the system manager: warning tone, music on hold,
// switch monitor and media server. Every waiting operation answers false
// without a reply.

#include "ArCsySequenceIdC.h"
#include "ArNodeIdC.h"
#include "CrConfToneC.h"
#include "CrMusicSourceC.h"
#include "CrMusicVolumeC.h"

class SmSysDbAccessAsynchFacadeC {
public:
    static bool sendCreateMoh(ArNodeIdC const& node);
    static bool sendAndWaitDestroyMoh(ArNodeIdC const& node);
    static bool sendAndWaitSetMoh(ArNodeIdC const& node, CrMusicSourceC const& source, CrMusicVolumeC const& volume,
                                  ArCsySequenceIdC const& sequence);
    static bool sendAndWaitGetMoh(ArNodeIdC const& node, CrMusicSourceC& source, CrMusicVolumeC& volume,
                                  ArCsySequenceIdC& sequence);
    static bool sendSetMohForIPPhones(bool flag);
    static void sendFirstStartWarnTone();
    static bool sendSetWarnTone(CrConfToneC const& tone);
    static bool sendAndWaitGetWarnTone(CrConfToneC& tone);
    static bool sendAndWaitCreateSwimon();
    static bool sendAndWaitGetSwimonSettings(unsigned char& value, bool& f1, bool& f2, bool& f3, bool& f4, bool& f5,
                                             bool& f6, bool& f7, bool& f8, bool& f9, bool& f10);
    static bool sendAndWaitSetSwimonSettings(unsigned char value, bool f1, bool f2, bool f3, bool f4, bool f5,
                                             bool f6, bool f7, bool f8, bool f9, bool f10);
    static bool sendAndWaitGetMediaServerSettings(unsigned& value);
};
