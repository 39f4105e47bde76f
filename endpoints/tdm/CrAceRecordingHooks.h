#pragma once
// The wave player lies above the endpoints: the switching core installs
// the start of a call recording (0x3C07). Until then a start fails.

#include "ArMedCodecType.h"
#include "SmPortReferenceC.h"

using CrAceStartCallRecordingT = bool (*)(SmPortReferenceC const& portRef, unsigned short channel, char const* name,
                                         ArMedCodecType const& codec, unsigned char minutesPerFile, bool overlap,
                                         bool numberedNames, unsigned short firstNumber, unsigned int reference);

void crace__installStartCallRecording(CrAceStartCallRecordingT start);
CrAceStartCallRecordingT crace__startCallRecording();
