#ifndef RALOBIGENDIAN_H
#define RALOBIGENDIAN_H

#include <cstdint>

// Writes the low bytes of value, most significant first.
inline void raloPutBigEndian(unsigned char* to, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        to[i] = static_cast<unsigned char>(value);
        value >>= 8;
    }
}

#endif
