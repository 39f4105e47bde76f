#pragma once
// One end of a connection's channel as an endpoint sees it: the slot it
// reads and the slot it writes. Id 0 is the undefined end that IP paths pass.

#include "CrConTimeSlotC.h"

class CrConChannelEndC {
public:
    CrConChannelEndC(unsigned connId, CrConTimeSlotC const& read, CrConTimeSlotC const& write)
        : myConnectionId(connId), myReadTimeslot(read), myWriteTimeslot(write)
    {
    }
    // Whatever id is passed, this is the undefined end.
    explicit CrConChannelEndC(unsigned) {}

    CrConTimeSlotC readTimeSlot() const { return myReadTimeslot; }
    CrConTimeSlotC writeTimeSlot() const { return myWriteTimeslot; }
    unsigned connectionId() const { return myConnectionId; }
    bool isDefined() const { return myConnectionId != 0; }

private:
    unsigned myConnectionId = 0;
    CrConTimeSlotC myReadTimeslot;
    CrConTimeSlotC myWriteTimeslot;
};
