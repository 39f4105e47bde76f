#pragma once
// The client thread's calls of one endpoint's own DSP functions
// (MyAceResourcesC of port 33, channel 5, object id 0x77), by operation
// name: "ace<Function> ..." with the slot as "highway slot".

#include "CrDspResourceIdC.h"

#include <istream>
#include <string>

// handled false for an operation of another kind; id: the handle the
// operation concerns.
bool dspAceCall(std::string const& op, std::istream& in, CrDspResourceIdC*& id, bool& handled);
