#pragma once
// A kernel protocol frame as a reader gets it: exactly the total length its
// first word gives, in a block of that size, so any read past it is seen.
#include "ruvoProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline bool fuzzRuvoFrame(uint8_t const* data, size_t size, std::vector<uint8_t>& frame)
{
    uint32_t word0;
    if (size < sizeof word0) return false;
    std::memcpy(&word0, data, sizeof word0);
    uint32_t const total = ruvoProtocol__totalLength(word0);
    if (!ruvoProtocol__totalLengthValid(total) || total > size) return false;
    frame.assign(data, data + total);
    return true;
}
