#pragma once
// What the in-band functions of the endpoint base share: the texts and the
// undo rule of a detector start, the texts of a generator start toward the
// port.

#include "CrAceC.h"

struct CrAceC::DetectorS {
    unsigned record;
    char const* timeslotText;
    char const* deviceText;
    char const* dspText;
    // Undo only an own write slot that this start took (else any).
    bool undoOnlyOwnSlotTaken;
};

struct CrAceC::GeneratorS {
    unsigned record;
    char const* connectionText;
    char const* timeslotText;
    char const* oneWayText;
};
