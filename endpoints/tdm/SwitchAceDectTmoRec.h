#pragma once
// The DECT mute timer 0x6F02 of a DECT endpoint. It never leaves the
// program, so it is in host order and carries the endpoint's address, which
// is only compared, never read through.

#include <cstddef>
#include <cstdint>

const std::uint32_t SwitchAceDectTmoSig = 0x6F02;

struct SwitchAceDectTmoRec {
    std::uint32_t sigNo;
    // The endpoint's identifier of class 2: with the object id and the
    // address it tells whether the endpoint that set the timer still lives.
    std::uint32_t uniqueId;
    std::uint16_t objId;
    std::uint16_t unused[3];
    void* ace;
};
static_assert(sizeof(SwitchAceDectTmoRec) == 24 && offsetof(SwitchAceDectTmoRec, uniqueId) == 4 &&
                  offsetof(SwitchAceDectTmoRec, objId) == 8 && offsetof(SwitchAceDectTmoRec, ace) == 16,
              "the 0x6F02 layout");
