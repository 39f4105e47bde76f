// The facade's plain entry points, for code outside the classes.

#include "OsLibDeviceSynchFacadeC.h"

#include "oselstartup.h"

#include <cstdarg>
#include <cstdio>

void* osLibDeviceSynchFacadeAllocSig(int size, int signo)
{
    return OsLibDeviceSynchFacadeC::allocSig(static_cast<unsigned>(size), static_cast<unsigned>(signo));
}

int osLibDeviceSynchFacadeSend(void** sig, int tid)
{
    return static_cast<int>(OsLibDeviceSynchFacadeC::send(sig, static_cast<unsigned>(tid)));
}

void* osLibDeviceSynchFacadeReceiveSig(int signo)
{
    return OsLibDeviceSynchFacadeC::receiveSig(static_cast<unsigned>(signo));
}

void osLibDeviceSynchFacadeFreeBuf(void** sig) { OsLibDeviceSynchFacadeC::freeBuf(sig); }

int osLibDeviceSynchFacadeHuntWithTmo(char const* name, int ms)
{
    return static_cast<int>(OsLibDeviceSynchFacadeC::huntWithTmo(name, static_cast<unsigned>(ms)));
}

void* osLibDeviceSynchFacadeHeapAlloc(unsigned size) { return OsLibDeviceSynchFacadeC::heapAlloc(size); }

void* osLibDeviceSynchFacadeHeapCalloc(unsigned long n, unsigned long size)
{
    return OsLibDeviceSynchFacadeC::heapCalloc(n, size);
}

void* osLibDeviceSynchFacadeHeapRealloc(void* p, unsigned size) { return OsLibDeviceSynchFacadeC::heapRealloc(p, size); }

void osLibDeviceSynchFacadeHeapFree(void* p) { OsLibDeviceSynchFacadeC::heapFree(p); }

void* osLibDeviceSynchFacadeSharedHeapAlloc(unsigned size) { return OsLibDeviceSynchFacadeC::sharedHeapAlloc(size); }

void* osLibDeviceSynchFacadeSharedHeapRealloc(void* p, unsigned size)
{
    return OsLibDeviceSynchFacadeC::sharedHeapRealloc(p, size);
}

void osLibDeviceSynchFacadeSharedHeapFree(void* p) { OsLibDeviceSynchFacadeC::sharedHeapFree(p); }

void osLibDeviceSynchFacadeDelay(int ms) { OsLibDeviceSynchFacadeC::delay(static_cast<unsigned>(ms)); }

int osLibDeviceSynchFacadeRamlogPrintf(char const* fmt, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, fmt);
    vsnprintf(text, sizeof text, fmt, arguments);
    va_end(arguments);
    return OsLibDeviceSynchFacadeC::ramlogWrite(text);
}

int osLibDeviceSynchFacadeInitCurl()
{
    const int status = osel_curlGlobalInit();
    if (status != 0) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("FATAL ERROR: Initialisation of CURL library failed with status=%d\n",
                                              status);
    }
    return status;
}

char const* osLibDeviceSynchFacadegetIpV4DefaultIfName() { return OsLibDeviceSynchFacadeC::getIpV4DefaultIfName(); }
