#include "CrAceRecordingHooks.h"

namespace {

bool noWavePlayer(SmPortReferenceC const&, unsigned short, char const*, ArMedCodecType const&, unsigned char, bool,
                  bool, unsigned short, unsigned int)
{
    return false;
}

CrAceStartCallRecordingT installed = noWavePlayer;

}  // namespace

void crace__installStartCallRecording(CrAceStartCallRecordingT start) { installed = start; }

CrAceStartCallRecordingT crace__startCallRecording() { return installed; }
