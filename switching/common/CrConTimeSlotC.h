#pragma once
// One slot on an H2M or H8M highway, and the 8-byte form in which signals
// carry it (highway before slot, mode in network order).

#include "HdDriverEnums.h"

#include <arpa/inet.h>
#include <cstdint>

class CrConTimeSlotC {
public:
    using TransModeEnum = HdCmpSwitchingDeviceDriverSpecC::HdCmpSwitchingTransModeEnum;
    static constexpr unsigned char OurHighwayUndef = 255;
    static constexpr unsigned char OurTimeslotUndef = 255;
    static constexpr TransModeEnum ModeNone = TransModeEnum(0);
    static constexpr TransModeEnum ModeLow = TransModeEnum(1);
    static constexpr TransModeEnum ModeHigh = TransModeEnum(2);
    static constexpr TransModeEnum ModeByte = TransModeEnum(3);

    struct BaseType {
        unsigned char highway;
        unsigned char slot;
        unsigned char reserved[2];
        std::uint32_t nibble;  // network order
    };

    CrConTimeSlotC() = default;
    CrConTimeSlotC(unsigned char highway, unsigned char slot) : mySlot(slot), myHighway(highway), myNibble(ModeByte) {}

    unsigned char highway() const { return myHighway; }
    unsigned char slot() const { return mySlot; }
    TransModeEnum nibble() const { return myNibble; }
    void setNibble(TransModeEnum mode) { myNibble = mode; }
    bool isDefined() const { return mySlot != OurTimeslotUndef && myHighway != OurHighwayUndef; }
    void setUndefined() { *this = CrConTimeSlotC(); }
    bool operator==(CrConTimeSlotC const& other) const
    {
        return mySlot == other.mySlot && myHighway == other.myHighway && myNibble == other.myNibble;
    }
    bool operator!=(CrConTimeSlotC const& other) const { return !(*this == other); }
    operator unsigned short() const { return static_cast<unsigned short>(myHighway << 8 | mySlot); }

    void toBaseType(BaseType& out) const
    {
        out.highway = myHighway;
        out.slot = mySlot;
        out.nibble = htonl(myNibble);
    }
    CrConTimeSlotC& operator=(BaseType const& in)
    {
        myHighway = in.highway;
        mySlot = in.slot;
        myNibble = TransModeEnum(ntohl(in.nibble));
        return *this;
    }

private:
    unsigned char mySlot = OurTimeslotUndef;
    unsigned char myHighway = OurHighwayUndef;
    TransModeEnum myNibble = ModeNone;
};

static_assert(sizeof(CrConTimeSlotC) == 8, "slot, highway, padding, mode: the trace records' in-memory form");
static_assert(sizeof(CrConTimeSlotC::BaseType) == 8, "the wire form");
