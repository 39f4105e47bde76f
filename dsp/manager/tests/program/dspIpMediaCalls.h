#pragma once
// The client thread's calls of the RTP and T.38 channels. Slots are written
// "highway.slot"; a crypto text has '~' for its blanks, "-" when empty.
// connectIpMedia adds the DSP slot, DSP id and channel it got to the answer.

#include "CrDspResourceIdC.h"

#include <istream>
#include <string>

// Makes the call op names on id; handled tells whether op is one of these;
// extra is what the answer line adds.
bool dspIpMediaCall(std::string const& op, std::istream& in, CrDspResourceIdC& id, bool& handled,
                    std::string& extra);
