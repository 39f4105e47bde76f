#pragma once
// The resources of one kind on one DSP (or all of them), in creation
// order, with their counters. The DSP's data owns the objects.

#include <vector>

class CrDspResourceC;

struct CrDspResourcePoolC {
    std::vector<CrDspResourceC*> resources;
    unsigned short total = 0;
    unsigned short inUse = 0;
    unsigned short active = 0;

    void clear()
    {
        resources.clear();
        total = inUse = active = 0;
    }
};
