#pragma once
// The tone timer 0x6F01 of a connectable object. It never leaves the
// program, so it is in host order and carries the object's address.

#include <cstddef>
#include <cstdint>

const std::uint32_t SwitchAcsTmoSig = 0x6F01;

struct SwitchAcsTmoRec {
    std::uint32_t sigNo;
    // The object's identifier of class 2; with the object id and the
    // address it tells whether the object that set the timer still lives.
    std::uint32_t uniqueId;
    std::uint16_t objId;
    std::uint16_t unused;
    std::uint32_t connId;
    void* acs;
};
static_assert(sizeof(SwitchAcsTmoRec) == 24 && offsetof(SwitchAcsTmoRec, objId) == 8 &&
                  offsetof(SwitchAcsTmoRec, connId) == 12 && offsetof(SwitchAcsTmoRec, acs) == 16,
              "the 0x6F01 layout");
