#pragma once
// The general call bell: one central bell on the analog line hardware that
// rings a cadence until stopped, paced by the auxiliary process's own
// timeouts (0x042E). Used by crAllMainProc only.

#include "OsLibDeviceSynchFacadeC.h"

class CrCbmAsynchFacadeC {
public:
    enum CbmCodeEnu : unsigned {
        CbmInternal = 0,
        CbmTrunk = 1,
        CbmPsa1 = 2,
        CbmPsa2 = 3,
        CbmPsa3 = 4,
        CbmPsa4 = 5,
        CbmPsa5 = 6,
        CbmNone = 7,
    };
};

enum : unsigned {
    CrCbmBellTmoSig = 0x042E,
    CrBellRingArraySize = 7,
};

struct CrCbmAdmS {
    bool jobActive;
    OseTmoCancelInfo tmoCancelInfo;
    unsigned char ringStep;
    CrCbmAsynchFacadeC::CbmCodeEnu bellCode;
};

// Loads the internal and trunk cadences from the localisation file and
// sets the bell idle; false when a step failed.
bool crCbmInitGeneralCallBellAdm();
void crCbmStartGeneralCallBellJob(unsigned code);
void crCbmStopGeneralCallBellJob();
// A cadence timeout; one that is not the running job's own is ignored.
void crCbmStartGeneralCallBellTmo(SigRec* tmo);
// Parses blank-separated durations into a 7-entry table.
bool charArrayToRingCrBellRingArray(char const* text, unsigned* table);
