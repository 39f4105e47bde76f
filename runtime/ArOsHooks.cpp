#include "ArOsHooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/time.h>

namespace {

void* heapAlloc(unsigned size)
{
    return std::calloc(1, size < 4 ? 4 : size);
}

void heapFree(void** sig)
{
    std::free(*sig);
    *sig = nullptr;
}

unsigned sameSize(unsigned size)
{
    return size;
}

unsigned localMsSinceMidnight()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return static_cast<unsigned>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                                 now.tv_usec / 1000);
}

void standardErrorLine(char const* text)
{
    std::fprintf(stderr, "%s\n", text);
}

constexpr ArOsHooks osDefaultHooks{&heapAlloc, &heapFree, &sameSize, &localMsSinceMidnight,
                                 &standardErrorLine};

ArOsHooks osInstalledHooks = osDefaultHooks;

}  // namespace

void arLibSetOsHooks(ArOsHooks const& hooks)
{
    osInstalledHooks.alloc = hooks.alloc ? hooks.alloc : osDefaultHooks.alloc;
    osInstalledHooks.freeBuf = hooks.freeBuf ? hooks.freeBuf : osDefaultHooks.freeBuf;
    osInstalledHooks.getClosestBufSize =
        hooks.getClosestBufSize ? hooks.getClosestBufSize : osDefaultHooks.getClosestBufSize;
    osInstalledHooks.getMsSinceMidnight =
        hooks.getMsSinceMidnight ? hooks.getMsSinceMidnight : osDefaultHooks.getMsSinceMidnight;
    osInstalledHooks.ramlogWrite = hooks.ramlogWrite ? hooks.ramlogWrite : osDefaultHooks.ramlogWrite;
}

void arLibResetOsHooks()
{
    osInstalledHooks = osDefaultHooks;
}

ArOsHooks const& arLibOsHooks()
{
    return osInstalledHooks;
}

void arLibRamlogCallError(char const* call, int error)
{
    char text[64];
    char line[256];
    std::snprintf(line, sizeof line, "ERROR - %s: %d (%s)", call, error,
                  strerror_r(error, text, sizeof text));
    osInstalledHooks.ramlogWrite(line);
}
