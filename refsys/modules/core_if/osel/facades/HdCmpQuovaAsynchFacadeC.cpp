#include "HdCmpQuovaAsynchFacadeC.h"

#include "HdAsynchSend.h"

#include <cstddef>

namespace {

enum : unsigned {
    switchingDumpConnectionSigNo = 0x6E0B,
    quovaDumpConnectionSigNo = 0x6E0E,
    quovaSetTracingSigNo = 0x6E10,
};

// Host order.
struct DriverCommandS {
    unsigned sigNo;
    unsigned char spare[24];
    unsigned short selector;
    unsigned char flag;
    unsigned char on;
};
static_assert(sizeof(DriverCommandS) == 32 && offsetof(DriverCommandS, selector) == 28, "the driver's layout");

bool sendDump(OsLnhProcEnu proc, unsigned sigNo, unsigned char selector, bool flag)
{
    return hdAsynchSend<DriverCommandS>(proc, sigNo, sizeof(DriverCommandS), [&](DriverCommandS& record) {
        record.selector = selector;
        record.flag = flag;
    });
}

}  // namespace

bool HdCmpSwitchingDeviceAsynchFacadeC::sendDumpConnection(unsigned char selector, bool flag)
{
    return sendDump(OsLnh_hdCmpSwitchingProc, switchingDumpConnectionSigNo, selector, flag);
}

bool HdCmpQuovaAsynchFacadeC::sendDumpConnection(unsigned char selector, bool flag)
{
    return sendDump(OsLnh_hdCmpQuovaProc, quovaDumpConnectionSigNo, selector, flag);
}

bool HdCmpQuovaAsynchFacadeC::sendSetTracing(bool on)
{
    return hdAsynchSend<DriverCommandS>(OsLnh_hdCmpQuovaProc, quovaSetTracingSigNo, sizeof(DriverCommandS),
                                        [&](DriverCommandS& record) { record.on = on; });
}
