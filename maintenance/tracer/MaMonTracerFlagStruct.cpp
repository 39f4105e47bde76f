#include "MaMonTracerFlagStruct.h"

MaMonTracerFlagStruct::MaMonTracerFlagStruct(unsigned char const* channels, unsigned short count) : high_(0), low_(0)
{
    for (unsigned short i = 0; i < count; ++i)
        setBit(channels[i]);
}

bool MaMonTracerFlagStruct::getBit(unsigned char channel) const
{
    if (channel < 32)
        return (low_ >> channel) & 1U;
    if (channel < 64)
        return (high_ >> (channel - 32)) & 1U;
    return false;
}

void MaMonTracerFlagStruct::setBit(unsigned char channel)
{
    if (channel < 32)
        low_ |= 1U << channel;
    else if (channel < 64)
        high_ |= 1U << (channel - 32);
}
