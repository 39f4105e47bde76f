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

constexpr ArOsHooks defaultHooks{&heapAlloc, &heapFree, &sameSize, &localMsSinceMidnight,
                                 &standardErrorLine};

ArOsHooks installed = defaultHooks;

}  // namespace

void arLibSetOsHooks(ArOsHooks const& hooks)
{
    installed.alloc = hooks.alloc ? hooks.alloc : defaultHooks.alloc;
    installed.freeBuf = hooks.freeBuf ? hooks.freeBuf : defaultHooks.freeBuf;
    installed.getClosestBufSize =
        hooks.getClosestBufSize ? hooks.getClosestBufSize : defaultHooks.getClosestBufSize;
    installed.getMsSinceMidnight =
        hooks.getMsSinceMidnight ? hooks.getMsSinceMidnight : defaultHooks.getMsSinceMidnight;
    installed.ramlogWrite = hooks.ramlogWrite ? hooks.ramlogWrite : defaultHooks.ramlogWrite;
}

void arLibResetOsHooks()
{
    installed = defaultHooks;
}

ArOsHooks const& arLibOsHooks()
{
    return installed;
}

void arLibRamlogCallError(char const* call, int error)
{
    char text[64];
    char line[256];
    std::snprintf(line, sizeof line, "ERROR - %s: %d (%s)", call, error,
                  strerror_r(error, text, sizeof text));
    installed.ramlogWrite(line);
}
