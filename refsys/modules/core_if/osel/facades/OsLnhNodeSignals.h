#pragma once
// Node events (family 0x0C) of the node supervision process, host order.

#include "HeapStr.h"

struct SigRec;

enum : unsigned {
    OsLnhSigRegisterNode = 0x0C07,
    OsLnhSigNodeRemoved = 0x0C08,
    OsLnhSigAttach = 0x0C11,
    OsLnhSigDetach = 0x0C12,
    OsLnhSigNodeAdded = 0x0C13,
    OsLnhSigNodeStateChanged = 0x0C14,
};

enum : unsigned {
    OsLnhNodeFieldId = 8,       // 16 bits
    OsLnhNodeFieldState = 10,   // 8 bits, 0x0C14
    OsLnhNodeFieldAddress = 12, // 32 bits, 0x0C13 and 0x0C07
    OsLnhNodeFieldActive = 16,  // 8 bits, 0x0C13
    OsLnhNodeFieldName = 17,    // zero-terminated, 0x0C13
    OsLnhRegisterFieldNameLength = 16,  // 16 bits, 0x0C07
    OsLnhRegisterFieldName = 18,
};

// A zeroed 0x0C13 of size bytes with node, active flag and name (the name
// must fit); null without a buffer.
SigRec* osLnhAllocNodeAdded(unsigned size, unsigned short node, bool active, char const* name);

unsigned short osLnhNodeOf(SigRec const* sig);
// The name of a 0x0C13, bounded by the signal's size; empty when the
// signal has no room for one.
HeapStr osLnhNodeNameOf(SigRec* sig);
