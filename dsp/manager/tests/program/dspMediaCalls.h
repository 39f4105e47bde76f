#pragma once
// The client thread's calls of the wave player and recorder, the FSK
// receiver and sender, the analog modem, the temperature sensor and the
// GPIO. Slots are written "highway slot".

#include "CrDspResourceIdC.h"

#include <istream>
#include <string>

// Makes the call op names on id; handled tells whether op is one of these.
// A reading goes to value (left alone otherwise).
bool dspMediaCall(std::string const& op, std::istream& in, CrDspResourceIdC& id, bool& handled, long& value);
