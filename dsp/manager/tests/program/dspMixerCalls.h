#pragma once
// The client thread's calls of DECT processing, the conference, the party
// mixers and the simple connects. Slots are written "highway.slot" or
// "highway.slot.mode"; numbers in any base strtoul takes.

#include "CrDspResourceIdC.h"

#include <istream>
#include <string>

// Makes the call op names on id (the thread's ids for the calls naming a
// second one); handled tells whether op is one of these.
bool dspMixerCall(std::string const& op, std::istream& in, CrDspResourceIdC& id, CrDspResourceIdC (&ids)[16],
                  bool& handled);
