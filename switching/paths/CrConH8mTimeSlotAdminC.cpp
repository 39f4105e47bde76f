#include "CrConH8mTimeSlotAdminC.h"

#include "CrConErrorC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MaAllAsynchFacadeC.h"

namespace {

const unsigned char endOfList = 254;
const unsigned char inUse = 255;
const unsigned char h8mHighways = 3;
const unsigned char h8mSlots = 128;
// Slots 0 to 20 of highway 0 are taken at start (tone bank, silent slot)
// and stay taken.
const unsigned reservedSlots = 21;
const unsigned notInUse = 21;
const unsigned h8mOutOfRange = 22;
// Third parameter of a failed reserved allocation n (0-based).
unsigned reservedFailureCode(unsigned n)
{
    if (n >= 16) return 20;
    return n < 6 ? n + 3 : n + 4;
}

void reportH8m(unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, 20218, 0, p1, p2, p3, ArNodeIdC());
}

void traceH8m(SwitchMonAceEnu kind, CrConTimeSlotC const& slot)
{
    if (CrConH8mTimeSlotAdminC::getTracing()) CrMonSwiMonAsynchFacadeC::sendAceTs(kind, 0, slot, CrConTimeSlotC());
}

}  // namespace

std::atomic<bool> CrConH8mTimeSlotAdminC::ourTracingEnabled{false};
std::atomic<CrConH8mTimeSlotAdminC*> crConH8mTimeSlotAdminP{nullptr};

void crConH8mTimeSlotAdminInit()
{
    if (crConH8mTimeSlotAdminP.load() == nullptr)
        crConH8mTimeSlotAdminP = new CrConH8mTimeSlotAdminC(h8mHighways, h8mSlots);
}

CrConH8mTimeSlotAdminC::CrConH8mTimeSlotAdminC(unsigned char highways, unsigned char slots)
    : myNumberOfTimeslots(slots), myNumberOfHighways(highways)
{
    if (highways == 0) reportH8m(0, 0, 1);
    if (slots == 0) reportH8m(0, 0, 2);
    myStatistics.totalTimeslots = unsigned(highways) * slots;
    myStatistics.allocations = 0;
    myStatistics.failedAllocations = 0;
    myStatistics.peakAllocation = 0;
    myFirstFree.reset(new unsigned char[highways]);
    myNextFree.reset(new std::unique_ptr<unsigned char[]>[highways]);
    for (unsigned char h = 0; h < highways; ++h) {
        myFirstFree[h] = slots > 0 ? 0 : endOfList;
        myNextFree[h].reset(new unsigned char[slots]);
        for (unsigned s = 0; s < slots; ++s)
            myNextFree[h][s] = s + 1 < slots ? static_cast<unsigned char>(s + 1) : endOfList;
    }
    for (unsigned n = 0; n < reservedSlots; ++n) {
        CrConErrorC result;
        CrConTimeSlotC slot;
        if (!allocateLocked(result, slot)) reportH8m(0, 0, reservedFailureCode(n));
    }
}

CrConTimeSlotC CrConH8mTimeSlotAdminC::allocate(unsigned char highway)
{
    std::lock_guard<std::mutex> lock(myMutex);
    return allocateLocked(highway);
}

CrConTimeSlotC CrConH8mTimeSlotAdminC::allocateLocked(unsigned char highway)
{
    if (highway >= myNumberOfHighways) {
        reportH8m(highway, 0, h8mOutOfRange);
        return CrConTimeSlotC();
    }
    const unsigned char first = myFirstFree[highway];
    if (first == endOfList || first == inUse) {
        traceH8m(SwitchMonAceTsAllocFailed, CrConTimeSlotC());
        return CrConTimeSlotC();
    }
    myFirstFree[highway] = myNextFree[highway][first];
    myNextFree[highway][first] = inUse;
    const CrConTimeSlotC slot(highway, first);
    traceH8m(SwitchMonAceTsAllocated, slot);
    return slot;
}

bool CrConH8mTimeSlotAdminC::allocate(CrConErrorC& result, CrConTimeSlotC& slot)
{
    std::lock_guard<std::mutex> lock(myMutex);
    return allocateLocked(result, slot);
}

bool CrConH8mTimeSlotAdminC::allocateLocked(CrConErrorC& result, CrConTimeSlotC& slot)
{
    for (unsigned char h = 0; h < myNumberOfHighways; ++h) {
        const CrConTimeSlotC taken = allocateLocked(h);
        if (!taken.isDefined()) continue;
        slot = taken;
        myStatistics.allocations++;
        ++myCurrentTSAllocation;
        if (myCurrentTSAllocation > myStatistics.peakAllocation) myStatistics.peakAllocation = myCurrentTSAllocation;
        return true;
    }
    myStatistics.failedAllocations++;
    result.setError(CrConErrorC::NoPcmTimeslots);
    slot.setUndefined();
    return false;
}

void CrConH8mTimeSlotAdminC::free(CrConTimeSlotC const& slot)
{
    if (!slot.isDefined()) return;
    const unsigned char h = slot.highway();
    const unsigned char s = slot.slot();
    if (h >= myNumberOfHighways || s >= myNumberOfTimeslots) {
        reportH8m(h, s, h8mOutOfRange);
        return;
    }
    if (h == 0 && s < reservedSlots) return;
    std::lock_guard<std::mutex> lock(myMutex);
    const unsigned char link = myNextFree[h][s];
    if (link != inUse) reportH8m(link, 0, notInUse);
    traceH8m(SwitchMonAceTsReleased, slot);
    if (link != inUse) return;
    myNextFree[h][s] = myFirstFree[h];
    myFirstFree[h] = s;
    --myCurrentTSAllocation;
}

void CrConH8mTimeSlotAdminC::getStatistics(SwitchLogTimeslotStatisticsS& out) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    out = myStatistics;
}

void CrConH8mTimeSlotAdminC::resetStatistics()
{
    std::lock_guard<std::mutex> lock(myMutex);
    myStatistics.allocations = 0;
    myStatistics.failedAllocations = 0;
    myStatistics.peakAllocation = 0;
}

unsigned CrConH8mTimeSlotAdminC::getCurrentTSAllocation() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myCurrentTSAllocation;
}
