#pragma once
// Error reports of the DSP manager: no node, no data blocks.

#include "MaAllAsynchFacadeC.h"

inline void crDspReport(MaSysSevEnuC::Values severity, unsigned short code, unsigned long long p1 = 0,
                        unsigned long long p2 = 0, unsigned long long p3 = 0)
{
    MaAllAsynchFacadeC::sendErrorReport(severity, code, 0, p1, p2, p3, ArNodeIdC());
}
