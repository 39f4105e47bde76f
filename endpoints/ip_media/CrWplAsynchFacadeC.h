#pragma once
// Requests to the wave-player process "crWplWavePlayerProc" of this
// program: start and stop of a call recording.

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
    static bool sendStopCallRecording(SmPortReferenceC const& portRef, unsigned short channel);
};
