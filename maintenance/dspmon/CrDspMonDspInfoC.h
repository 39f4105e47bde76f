#pragma once
// One DSP as the DSP manager registered it, with the resource counts of its
// last update.

#include "CrDspValues.h"

class CrDspMonDspInfoC {
public:
    static const unsigned kinds = CrDspResourceEnumC::count;

    unsigned char dspNumber = 0;
    CrDspTypeEnumC dspType;
    CrDspLocationEnumC location;
    unsigned char softwareMajor = 0;
    CrDspCompileCodeEnumC firmwareImage;
    unsigned char softwareMinor = 0;
    CrDspVersionEnumC dspVersion;
    unsigned char dfcpMajor = 0;
    unsigned char dfcpMinor = 0;
    short inUse[kinds] = {};
    short active[kinds] = {};
};
