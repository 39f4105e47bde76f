// Heap, platform queries, call chains and the small operations that have
// nothing to do on this platform.

#include "OsLibDeviceSynchFacadeC.h"

#include "oselbuildinfo.h"
#include "oseldelay.h"
#include "oseldrzsoc.h"
#include "oselmutex.h"
#include "oselposixtimer.h"
#include "oselsignal.h"
#include "oselterminate.h"
#include "oselthread.h"

#include "runSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

namespace {

const int maxPcChain = 30;
const int backTraceDepth = 10;
const size_t backTraceSize = 1024;
const size_t ifNameLength = 127;

pthread_mutex_t cacheMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
int cpu9130 = -1;  // not asked yet
char defaultIfName[ifNameLength + 1] = "";
bool ifNameFirstRead = true;

void readDefaultIfName()
{
    defaultIfName[0] = '\0';
    FILE* file = fopen(runsettings__productPath("/home/orbalin/sw-env/ip-v4-defaultIfName").c_str(), "r");
    if (file == nullptr) return;
    size_t length = 0;
    for (unsigned char c; length < ifNameLength && fread(&c, 1, 1, file) == 1 && c >= 0x20;) {
        defaultIfName[length++] = static_cast<char>(c);
    }
    defaultIfName[length] = '\0';
    fclose(file);
}

}  // namespace

void* OsLibDeviceSynchFacadeC::heapAlloc(unsigned size) { return malloc(size); }

void* OsLibDeviceSynchFacadeC::heapCalloc(unsigned long n, unsigned long size) { return calloc(n, size); }

void* OsLibDeviceSynchFacadeC::heapRealloc(void* p, unsigned size) { return realloc(p, size); }

void OsLibDeviceSynchFacadeC::heapFree(void* p) { free(p); }

unsigned long OsLibDeviceSynchFacadeC::heapGetAllocBufSize(void* p) { return osel_usableHeapSize(p); }

void* OsLibDeviceSynchFacadeC::sharedHeapAlloc(unsigned size) { return heapAlloc(size); }

void* OsLibDeviceSynchFacadeC::sharedHeapRealloc(void* p, unsigned size) { return heapRealloc(p, size); }

void OsLibDeviceSynchFacadeC::sharedHeapFree(void* p) { heapFree(p); }

bool OsLibDeviceSynchFacadeC::getFilesystemInfo(FilesystemInfoRec* info)
{
    *info = FilesystemInfoRec{};
    struct statvfs fs {};
    if (statvfs(runsettings__productPath("/home").c_str(), &fs) != 0) return false;
    info->totalSize = static_cast<unsigned long long>(fs.f_bsize) * fs.f_blocks;
    info->freeSize = static_cast<unsigned long long>(fs.f_bsize) * fs.f_bfree;
    info->blockSize = static_cast<unsigned>(fs.f_bsize);
    return true;
}

bool OsLibDeviceSynchFacadeC::getRamdiskInfo(FilesystemInfoRec*) { return false; }

unsigned long OsLibDeviceSynchFacadeC::getUsedMemory()
{
    struct sysinfo info {};
    sysinfo(&info);
    return info.totalram - info.freeram;
}

bool OsLibDeviceSynchFacadeC::getSwapInfoStatusFromFile() { return true; }

void OsLibDeviceSynchFacadeC::setSwapInfoStatusInFile(bool) {}

void OsLibDeviceSynchFacadeC::getApplicationInfo(char const*, unsigned* entry, unsigned* textStart,
                                                 unsigned* textEnd)
{
    *entry = 0;
    *textStart = 0;
    *textEnd = 0;
}

void OsLibDeviceSynchFacadeC::setBootSoftware(char const*) {}

void OsLibDeviceSynchFacadeC::setResetCause(ResetCauseEnum) {}

void OsLibDeviceSynchFacadeC::initMaMsgSignalTracerFuncP(void (*)(SigRec*)) {}

void* OsLibDeviceSynchFacadeC::getHandle() { return nullptr; }

bool OsLibDeviceSynchFacadeC::getPerfmeterLogging() { return false; }

bool OsLibDeviceSynchFacadeC::isCpu9130()
{
    OselMutexLock lock(&cacheMutex);
    if (cpu9130 < 0) cpu9130 = oseldrzsoc__checkIf9130() ? 1 : 0;
    return cpu9130 == 1;
}

int OsLibDeviceSynchFacadeC::createStrings4orbalinbuild(char const* program)
{
    return oselorbl__createStrings(program);
}

char const* OsLibDeviceSynchFacadeC::getIpV4DefaultIfName()
{
    OselMutexLock lock(&cacheMutex);
    if (defaultIfName[0] != '\0') return defaultIfName;
    readDefaultIfName();
    if (ifNameFirstRead) {
        ifNameFirstRead = false;
        ramlogPrintf("read sw-env/ip-v4-defaultIfName= >%s<\n", defaultIfName);
    }
    return defaultIfName;
}

int OsLibDeviceSynchFacadeC::runShell(char const* cmd) { return system(cmd); }

void OsLibDeviceSynchFacadeC::delay(unsigned ms) { osel_delayMilliSecond(ms); }

int OsLibDeviceSynchFacadeC::getBackTrace(char* buf)
{
    void* addresses[backTraceDepth];
    const int count = backtrace(addresses, backTraceDepth);
    if (count <= 0) {
        snprintf(buf, backTraceSize, "%s", "no valid call chain found!");
        return static_cast<int>(strlen(buf));
    }
    size_t length = 0;
    buf[0] = '\0';
    for (int n = 0; n < count; ++n) {
        const int written = snprintf(buf + length, backTraceSize - length, "%26s@0x%016lx@\n", "",
                                     reinterpret_cast<unsigned long>(addresses[n]));
        length += static_cast<size_t>(written);
        if (length >= backTraceSize - 1) return static_cast<int>(backTraceSize);
    }
    return count;
}

int OsLibDeviceSynchFacadeC::getPcChain(void** items, int max, int skip)
{
    if (max > maxPcChain) max = maxPcChain;
    if (max <= 0) return 0;
    for (int n = 0; n < max; ++n) items[n] = nullptr;
    void* captured[maxPcChain];
    const int count = backtrace(captured, max);
    if (skip > 0 && skip < count) {
        for (int n = skip; n < count; ++n) items[n - skip] = captured[n];
    }
    return count;
}

bool OsLibDeviceSynchFacadeC::validateAddress(OsMelCheckExtensionEnu, unsigned long long) { return true; }

bool OsLibDeviceSynchFacadeC::testPtrIfEqNULL(void const* p) { return p == nullptr; }

bool OsLibDeviceSynchFacadeC::testPtrIfNeqNULL(void const* p) { return p != nullptr; }

int OsLibDeviceSynchFacadeC::registerApplicationExitCallBack(void (*fn)())
{
    return osel_registerApplicationExitCallBack(fn);
}

int OsLibDeviceSynchFacadeC::registerThreadCleanupHandler(void (*fn)()) { return osel_registerThreadCleanupHandler(fn); }

void* OsLibDeviceSynchFacadeC::registerPosixTimerFunction(void* timer, void (*fn)(void*))
{
    return osel_register_timer_function(timer, fn);
}

void OsLibDeviceSynchFacadeC::deregisterPosixTimerFunction(void* timer) { osel_deregister_timer_function(timer); }

int OsLibDeviceSynchFacadeC::startPosixTimerFunction(void* timer, unsigned seconds, unsigned nanoseconds, bool once)
{
    return osel_start_timer_function(timer, seconds, nanoseconds, once);
}

int OsLibDeviceSynchFacadeC::stopPosixTimerFunction(void* timer) { return osel_stop_timer_function(timer); }

void OsLibDeviceSynchFacadeC::trcSignal(void*, OsTrcEntryTypeEnu, unsigned) {}

void OsLibDeviceSynchFacadeC::traceSignal(void**, OsTrcEntryTypeEnu, unsigned) {}

void OsLibDeviceSynchFacadeC::traceAllocMem(void*, unsigned) {}

void OsLibDeviceSynchFacadeC::traceFreeMem(void*, unsigned) {}
