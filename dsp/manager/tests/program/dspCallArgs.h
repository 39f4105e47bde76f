#pragma once
// Readers of the arguments on a client-thread line, shared by every family
// of calls. Numbers may be decimal or 0x-hex; a slot is "highway.slot" or
// "highway.slot.mode", or two separate numbers where a family says so.

#include "CrConTimeSlotC.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string>

namespace dspCallArgs {

inline unsigned long number(std::istream& in)
{
    std::string word;
    in >> word;
    return strtoul(word.c_str(), nullptr, 0);
}

// Undefined unless the word has at least a highway and a slot.
inline CrConTimeSlotC dottedSlot(std::istream& in)
{
    std::string word;
    in >> word;
    unsigned highway = 255, slot = 255, mode = 3;
    if (sscanf(word.c_str(), "%u.%u.%u", &highway, &slot, &mode) < 2) return CrConTimeSlotC();
    CrConTimeSlotC result(static_cast<unsigned char>(highway), static_cast<unsigned char>(slot));
    result.setNibble(CrConTimeSlotC::TransModeEnum(mode));
    return result;
}

inline CrConTimeSlotC slotPair(std::istream& in)
{
    const unsigned long highway = number(in);
    return CrConTimeSlotC(static_cast<unsigned char>(highway), static_cast<unsigned char>(number(in)));
}

}  // namespace dspCallArgs
