#pragma once
// The wave-player process "crWplWavePlayerProc": plays WAV files to DSP
// wave-file players, writes what DSP wave-file recorders deliver and runs
// call recordings, with one file object per device address.

#include "ArPrcWatchDogC.h"
#include "DlTypDeviceAddressC.h"
#include "SmPortReferenceC.h"

#include <map>

class CrWplWavFileC;

using CrWplAddressMap = std::map<DlTypDeviceAddressC, CrWplWavFileC*>;

// Owned by the wave-player thread.
extern CrWplAddressMap ourWavePlayerAddressMap;

class CrWplWavePlayerProcC : public ArPrcWatchDogC {
public:
    CrWplWavePlayerProcC();
    // Completes and closes the files still being written (the program stops).
    ~CrWplWavePlayerProcC() override;

    void handleSig(SigRec*& sig) override;

    // False when the address has an object already (the map keeps it).
    static bool storePlayer(SmPortReferenceC const& portRef, unsigned short channel, CrWplWavFileC* file);
    static CrWplWavFileC* findPlayer(SmPortReferenceC const& portRef, unsigned short channel);
    // Erases the entry; the object is not deleted.
    static void removePlayer(SmPortReferenceC const& portRef, unsigned short channel);

private:
    void handleRequest(SigRec* sig, unsigned size);
    void handleData(SigRec* sig, unsigned size);
    // Reports 16681 and deletes the object an address has already.
    static void replace(unsigned short portRef, unsigned short channel, unsigned kind);
    static void deletePlayer(SmPortReferenceC const& portRef, unsigned short channel);
};

// The thread body, and its entry in brol's thread table.
void crWplWavePlayerProc();
void crWplCreateWavePlayerThread();
