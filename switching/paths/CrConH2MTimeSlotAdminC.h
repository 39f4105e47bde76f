#pragma once
// The H2M slots of the line cards (5 highways of 32): a use count per slot,
// configured by the hardware main process; permanently taken slots never
// come free.

#include "HwRequestH2mHighwayConfigS.h"

#include <atomic>
#include <memory>

class CrConH2MTimeSlotAdminC {
public:
    static CrConH2MTimeSlotAdminC* getInstance();

    CrConH2MTimeSlotAdminC(unsigned char highways, unsigned char slots);

    bool requestTimeslot(unsigned char highway, unsigned char slot, bool permanent);
    bool allocateAny(unsigned char& highway, unsigned char& slot);
    bool allocateOnHw(unsigned char highway, unsigned char& slot, bool permanent);
    void free(unsigned char highway, unsigned char slot);
    bool setConfig(HwRequestH2mHighwayConfigS const& config);
    void getConfig(HwRequestH2mHighwayConfigS& config) const;
    unsigned char getDrzDectSynchH2mTimeslot() const { return myDectSynchH2mTimeslot; }
    unsigned char getDrzDectSynchH8mTimeslot() const { return myDectSynchH8mTimeslot; }

    static bool getTracing() { return ourTracingEnabled.load(); }
    static void setTracing(bool on) { ourTracingEnabled = on; }

private:
    bool inRange(unsigned char highway, unsigned char slot) const;
    unsigned char& use(unsigned char highway, unsigned char slot);

    unsigned char myDectSynchH2mTimeslot = 0;
    unsigned char myDectSynchH8mTimeslot = 0;
    unsigned char myNumberOfHighways;
    unsigned char myNumberOfTimeslots;
    unsigned char myFreeMarker = 0;
    unsigned char mySingleMarker = 1;
    unsigned char myPermanentMarker = 10;
    std::unique_ptr<unsigned char[]> myTimeslotUse;

    static std::atomic<bool> ourTracingEnabled;
};
