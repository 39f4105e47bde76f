#include "CrConH2MTimeSlotAdminC.h"

#include "CrConTimeSlotC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MaAllAsynchFacadeC.h"

#include <cstring>

namespace {

const unsigned char acceptedVersion = 1;
// The configuration's bytes 9 to 13 (config[0] to config[4]).
enum ConfigByteEnu { DectSynchH2m = 0, DectSynchH8m = 1, FreeMarker = 2, SingleMarker = 3, PermanentMarker = 4 };
const unsigned h2mOutOfRange = 22;

void report(MaSysSevEnuC::Values severity, unsigned short code, unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(severity, code, 0, p1, p2, p3, ArNodeIdC());
}

void traceH2M(SwitchMonAceEnu kind, CrConTimeSlotC const& slot)
{
    if (CrConH2MTimeSlotAdminC::getTracing()) CrMonSwiMonAsynchFacadeC::sendAceTs(kind, 0, slot, CrConTimeSlotC());
}

}  // namespace

std::atomic<bool> CrConH2MTimeSlotAdminC::ourTracingEnabled{false};

CrConH2MTimeSlotAdminC* CrConH2MTimeSlotAdminC::getInstance()
{
    static CrConH2MTimeSlotAdminC ourInstance(h2mHighwayCount, h2mSlotsPerHighway);
    return &ourInstance;
}

CrConH2MTimeSlotAdminC::CrConH2MTimeSlotAdminC(unsigned char highways, unsigned char slots)
    : myNumberOfHighways(highways), myNumberOfTimeslots(slots)
{
    if (highways == 0 || slots == 0) report(MaSysSevEnuC::Error, 20218, highways, slots, 0);
    const size_t count = size_t(highways) * slots;
    myTimeslotUse.reset(new unsigned char[count]);
    memset(myTimeslotUse.get(), myFreeMarker, count);
}

bool CrConH2MTimeSlotAdminC::inRange(unsigned char highway, unsigned char slot) const
{
    if (highway < myNumberOfHighways && slot < myNumberOfTimeslots) return true;
    report(MaSysSevEnuC::Error, 20218, highway, slot, h2mOutOfRange);
    return false;
}

unsigned char& CrConH2MTimeSlotAdminC::use(unsigned char highway, unsigned char slot)
{
    return myTimeslotUse[size_t(myNumberOfTimeslots) * highway + slot];
}

bool CrConH2MTimeSlotAdminC::requestTimeslot(unsigned char highway, unsigned char slot, bool permanent)
{
    if (!inRange(highway, slot)) return false;
    unsigned char& value = use(highway, slot);
    if (value != myFreeMarker) return false;
    ++value;
    if (value != mySingleMarker) {
        --value;
        return false;
    }
    if (permanent) value = myPermanentMarker;
    return true;
}

bool CrConH2MTimeSlotAdminC::allocateAny(unsigned char& highway, unsigned char& slot)
{
    for (unsigned char h = 0; h < myNumberOfHighways; ++h)
        for (unsigned char s = 0; s < myNumberOfTimeslots; ++s)
            if (requestTimeslot(h, s, false)) {
                highway = h;
                slot = s;
                traceH2M(SwitchMonAceTsAllocated, CrConTimeSlotC(h, s));
                return true;
            }
    traceH2M(SwitchMonAceTsAllocFailed, CrConTimeSlotC());
    return false;
}

bool CrConH2MTimeSlotAdminC::allocateOnHw(unsigned char highway, unsigned char& slot, bool permanent)
{
    if (!inRange(highway, 0)) return false;
    for (unsigned char s = 0; s < myNumberOfTimeslots; ++s)
        if (requestTimeslot(highway, s, permanent)) {
            slot = s;
            traceH2M(SwitchMonAceTsAllocated, CrConTimeSlotC(highway, s));
            return true;
        }
    traceH2M(SwitchMonAceTsAllocFailed, CrConTimeSlotC());
    return false;
}

void CrConH2MTimeSlotAdminC::free(unsigned char highway, unsigned char slot)
{
    if (!inRange(highway, slot)) return;
    unsigned char& value = use(highway, slot);
    if (value >= myPermanentMarker) return;
    if (value == 0) {
        report(MaSysSevEnuC::Error, 20299, highway, slot, 0);
        return;
    }
    --value;
    traceH2M(SwitchMonAceTsReleased, CrConTimeSlotC(highway, slot));
}

bool CrConH2MTimeSlotAdminC::setConfig(HwRequestH2mHighwayConfigS const& config)
{
    if (config.highwayCount != h2mHighwayCount || config.slotsPerHighway != h2mSlotsPerHighway) {
        report(MaSysSevEnuC::Critical, 20335, config.highwayCount, config.slotsPerHighway, config.valid);
        return false;
    }
    if (config.valid != acceptedVersion) {
        report(MaSysSevEnuC::Critical, 20336, h2mHighwayCount, config.highwayCount, config.valid);
        return false;
    }
    myDectSynchH2mTimeslot = config.config[DectSynchH2m];
    myDectSynchH8mTimeslot = config.config[DectSynchH8m];
    myFreeMarker = config.config[FreeMarker];
    mySingleMarker = config.config[SingleMarker];
    myPermanentMarker = config.config[PermanentMarker];
    for (unsigned char h = 0; h < myNumberOfHighways && h < h2mHighwayCount; ++h)
        for (unsigned char s = 0; s < myNumberOfTimeslots && s < h2mSlotsPerHighway; ++s)
            use(h, s) = config.table[h][s];
    return true;
}

void CrConH2MTimeSlotAdminC::getConfig(HwRequestH2mHighwayConfigS& config) const
{
    config.valid = acceptedVersion;
    config.config[DectSynchH2m] = myDectSynchH2mTimeslot;
    config.config[DectSynchH8m] = myDectSynchH8mTimeslot;
    config.config[FreeMarker] = myFreeMarker;
    config.config[SingleMarker] = mySingleMarker;
    config.config[PermanentMarker] = myPermanentMarker;
    config.highwayCount = h2mHighwayCount;
    config.slotsPerHighway = h2mSlotsPerHighway;
    for (unsigned char h = 0; h < myNumberOfHighways && h < h2mHighwayCount; ++h)
        for (unsigned char s = 0; s < myNumberOfTimeslots && s < h2mSlotsPerHighway; ++s)
            config.table[h][s] = myTimeslotUse[size_t(myNumberOfTimeslots) * h + s];
}
