#pragma once
// Requests to the wave-player process "crWplWavePlayerProc" of this
// program: playing a list of files, recording a file, a call recording,
// and the stop of any of them.

#include "ArMedCodecType.h"
#include "SmPortReferenceC.h"

#include <cstdint>

// The wave player's process id, set when brol's thread table creates it.
extern std::uint32_t crWplWavePlayerProc_;

class CrWplAsynchFacadeC {
public:
    // 0x3C07; false without a name or when the send fails.
    static bool sendStartCallRecording(SmPortReferenceC const& portRef, unsigned short channel, char const* name,
                                       ArMedCodecType const& codec, unsigned char minutesPerFile, bool overlap,
                                       bool numberedNames, unsigned short firstNumber, unsigned int reference);
    // 0x3C02.
    static bool sendStop(SmPortReferenceC const& portRef, unsigned short channel);
    // 0x3C00: count names in length bytes, each ended by its NUL.
    static bool sendPlay(SmPortReferenceC const& portRef, unsigned short channel, bool loop, unsigned short count,
                         unsigned short length, char const* names);
    // 0x3C01: the codec as its 32-bit wire value; a name of length bytes,
    // its NUL included.
    static bool sendRecord(SmPortReferenceC const& portRef, unsigned short channel, unsigned codec,
                           unsigned short length, char const* name);
};
