#pragma once
// The H2M highway configuration of the hardware main process (signal
// 0xB601, host order). The request carries only its number.

enum : unsigned {
    hwRequestH2mHighwayConfigSigNo = 0xB601,
    h2mHighwayCount = 5,
    h2mSlotsPerHighway = 32,
};

struct HwRequestH2mHighwayConfigS {
    unsigned sigNo;
    unsigned char spare[4];
    unsigned char valid;  // 1: the rest is valid
    unsigned char config[5];
    unsigned char highwayCount;
    unsigned char slotsPerHighway;
    unsigned char table[h2mHighwayCount][h2mSlotsPerHighway];  // highway-major
};
static_assert(sizeof(HwRequestH2mHighwayConfigS) == 176, "the driver's record size");
