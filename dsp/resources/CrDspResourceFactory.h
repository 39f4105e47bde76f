#pragma once
// The creation table: which class stands for a resource kind, and which
// count of a DSP's registration gives the number of its channels. Kinds
// without a row get no objects; a row without a registered count makes one
// object when the DSP's data wants any.

#include "CrDspValues.h"
#include "DspSignals.h"

class CrDspDataC;
class CrDspResourceC;

struct CrDspCreationRowS {
    CrDspResourceEnumC::Values type;
    unsigned short DspRegisterRec::*registered;
    CrDspResourceC* (*create)(CrDspDataC* owner);
    // The count is shared with the kinds before it that read the same
    // field: each takes from what they left.
    bool shared;
    // Channels numbered on across the kinds that share the count.
    bool numberedAcross = false;
    // A wanted count above most is reported ('W' 20341 with capTag, most
    // and the count) and cut to most.
    unsigned short most = 0xFFFF;
    unsigned char capTag = 0;
};

// The row of a kind, null when the kind has none.
CrDspCreationRowS const* crDspCreationRow(CrDspResourceEnumC const& type);
