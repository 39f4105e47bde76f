#pragma once
// The H8M slots on which DSP resources, tones and channels meet (3 highways
// of 128): a free list per highway, last in first out; slots 0 to 20 of
// highway 0 are reserved at start and never come free. Calls are serialised:
// the DSP monitor's thread takes slots too.

#include "SwitchLogTimeslotStatisticsS.h"

#include "CrConTimeSlotC.h"

#include <atomic>
#include <memory>
#include <mutex>

class CrConErrorC;

class CrConH8mTimeSlotAdminC {
public:
    CrConH8mTimeSlotAdminC(unsigned char highways, unsigned char slots);

    bool allocate(CrConErrorC& result, CrConTimeSlotC& slot);
    CrConTimeSlotC allocate(unsigned char highway);
    void free(CrConTimeSlotC const& slot);
    void getStatistics(SwitchLogTimeslotStatisticsS& out) const;
    void resetStatistics();
    unsigned getCurrentTSAllocation() const;

    static void setTracing(bool on) { ourTracingEnabled = on; }
    static bool getTracing() { return ourTracingEnabled.load(); }

private:
    CrConTimeSlotC allocateLocked(unsigned char highway);
    bool allocateLocked(CrConErrorC& result, CrConTimeSlotC& slot);

    unsigned char myNumberOfTimeslots;
    unsigned char myNumberOfHighways;
    std::unique_ptr<unsigned char[]> myFirstFree;
    std::unique_ptr<std::unique_ptr<unsigned char[]>[]> myNextFree;
    SwitchLogTimeslotStatisticsS myStatistics{};
    unsigned myCurrentTSAllocation = 0;
    mutable std::mutex myMutex;

    static std::atomic<bool> ourTracingEnabled;
};

// Set once by the switching process's prelude; null before.
extern std::atomic<CrConH8mTimeSlotAdminC*> crConH8mTimeSlotAdminP;
void crConH8mTimeSlotAdminInit();
