// The facade's services handed down to the layers below it, which cannot
// call it themselves.

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "oselappname.h"
#include "oselramlog.h"
#include "ruvolibconn.h"

#include "ArLibClockHook.h"
#include "ArLibSharedHeap.h"
#include "ArNodeIdC.h"
#include "ArOsHooks.h"
#include "ArReportHook.h"

namespace {

bool reportForRuntime(char severity, unsigned short code, unsigned char arg, unsigned long long p1,
                      unsigned long long p2, unsigned long long p3, unsigned short node, bool withData,
                      void* const* data1, void* data2)
{
    return MaAllAsynchFacadeC::sendErrorReport(static_cast<MaSysSevEnuC::Values>(severity), code, arg, p1, p2, p3,
                                               ArNodeIdC(node), withData, data1, data2);
}

void ramlogWriteForRuntime(char const* text) { OsLibDeviceSynchFacadeC::ramlogWrite(text); }

void applicationInfo(char const* name, uint32_t* entry, uint32_t* codeStart, uint32_t* codeEnd)
{
    OsLibDeviceSynchFacadeC::getApplicationInfo(name, entry, codeStart, codeEnd);
}

}  // namespace

void osLibDeviceSynchFacadeInstallHooks()
{
    ArOsHooks hooks{};
    hooks.alloc = OsLibDeviceSynchFacadeC::alloc;
    hooks.freeBuf = OsLibDeviceSynchFacadeC::freeBuf;
    hooks.getClosestBufSize = OsLibDeviceSynchFacadeC::getClosestBufSize;
    hooks.getMsSinceMidnight = OsLibDeviceSynchFacadeC::getMsSinceMidnight;
    hooks.ramlogWrite = ramlogWriteForRuntime;
    arLibSetOsHooks(hooks);
    arLibSetReportHook(reportForRuntime);
    arLibSetGetDateTimeHook(OsLibDeviceSynchFacadeC::getDateTime);
    arLibSetSharedHeapHooks({OsLibDeviceSynchFacadeC::sharedHeapAlloc, OsLibDeviceSynchFacadeC::sharedHeapRealloc,
                             OsLibDeviceSynchFacadeC::sharedHeapFree});
    ruvolibconn__setIpV4DefaultIfNameFunc(osLibDeviceSynchFacadegetIpV4DefaultIfName);
    oselramlog__setWriter(OsLibDeviceSynchFacadeC::ramlogWrite);
    oselappname__setApplicationInfoQuery(applicationInfo);
}
