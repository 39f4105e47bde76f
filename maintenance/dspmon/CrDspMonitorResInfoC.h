#pragma once
// One resource the DSP monitor took by hand: the time slots it works on and
// its identifier, which the DSP manager clears when it takes the resource
// back (so the record must outlive any such moment).

#include "CrConTimeSlotC.h"
#include "CrDspResourceIdC.h"

#include <vector>

class CrDspMonitorResInfoC {
public:
    void setTimeslot(CrConTimeSlotC slot) { mySlots.push_back(slot); }
    bool getTimeslot(unsigned char index, CrConTimeSlotC& slot) const
    {
        if (index >= mySlots.size()) return false;
        slot = mySlots[index];
        return true;
    }
    unsigned char timeslotCount() const { return static_cast<unsigned char>(mySlots.size()); }
    CrDspResourceIdC* getResourceIdP() { return &myId; }

private:
    std::vector<CrConTimeSlotC> mySlots;
    CrDspResourceIdC myId;
};
