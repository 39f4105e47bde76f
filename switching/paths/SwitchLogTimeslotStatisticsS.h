#pragma once
// The H8M slot statistics, as answer 0x6C52 carries them at offset 8.

#include "SignalT.h"

struct SwitchLogTimeslotStatisticsS {
    SignalT<unsigned> totalTimeslots;
    SignalT<unsigned> allocations;
    SignalT<unsigned> failedAllocations;
    SignalT<unsigned> peakAllocation;
};
static_assert(sizeof(SwitchLogTimeslotStatisticsS) == 16, "the statistics record");
