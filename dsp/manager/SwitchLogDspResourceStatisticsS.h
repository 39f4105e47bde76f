#pragma once
// The DSP manager's allocation statistics per resource kind, as the
// statistics request 0x6C51 carries them (network order).

#include "SignalT.h"

struct SwitchLogDspResourceStatisticsS {
    // Summed over all registrations since start.
    SignalT<unsigned> resourcesCreated[30];
    SignalT<unsigned> allocations[30];
    SignalT<unsigned> allocationFailures[30];
    SignalT<unsigned> peakInUse[30];
};
static_assert(sizeof(SwitchLogDspResourceStatisticsS) == 480, "the statistics record");
