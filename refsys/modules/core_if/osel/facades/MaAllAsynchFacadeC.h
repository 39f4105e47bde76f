#pragma once
// Error reports to the exchange's error process "maErrProc", and the
// requests that make the maintenance list and alarm processes print.

#include "ArNodeIdC.h"

class MaSysSevEnuC {
public:
    enum Values : unsigned { Warning = 'W', Error = 'E', Critical = 'C', Alarm = 'A' };
};

class MaAllAsynchFacadeC {
public:
    // The parameters are cut to 32 bits. withData: data1 (128 bytes) and
    // data2 (160 bytes) are carried, a null one leaves its block unwritten;
    // otherwise both blocks carry the caller's call chain.
    static bool sendErrorReport(MaSysSevEnuC::Values severity, unsigned short code, unsigned char,
                                unsigned long long p1, unsigned long long p2, unsigned long long p3,
                                ArNodeIdC const& node, bool withData = false, void* const* data1 = nullptr,
                                void* data2 = nullptr);
    static bool sendErrorReport32bit(MaSysSevEnuC::Values severity, unsigned short code, unsigned char, unsigned p1,
                                     unsigned p2, unsigned p3, ArNodeIdC const& node, bool withData,
                                     void* const* data1, void* data2);
    static bool getActiveAlarms(unsigned char selector);
    static bool printWebDestinationStatistics();
    static bool clearWebDestinationStatistics();
};
