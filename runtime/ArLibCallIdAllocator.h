#pragma once
// Hands out 16-bit call identifiers in turn through a range, so that a freed
// identifier comes back only after the rest of the range has been tried.

#include "ArLibMutex.h"

#include <set>

class ArLibCallIdAllocatorC {
public:
    static constexpr unsigned short Undef = 0;

    ArLibCallIdAllocatorC();
    ArLibCallIdAllocatorC(unsigned short first, unsigned short last);

    // A free identifier, now in use; Undef when none is free.
    unsigned short allocate();
    // Freeing an identifier that is not in use is reported ('W'/51).
    void free(unsigned short id);

    void mutexLock();
    void mutexUnlock();

private:
    unsigned short next_;
    unsigned short first_;
    unsigned short last_;
    std::set<unsigned short> inUse_;
    ArLib::MutexC mutex_{ArLib::MutexC::NormalPrioInherit};
};
