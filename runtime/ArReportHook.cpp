#include "ArReportHook.h"

#include <atomic>

namespace {

bool dropReport(char, unsigned short, unsigned char, unsigned long long, unsigned long long,
                unsigned long long, unsigned short, bool, void* const*, void*)
{
    return false;
}

std::atomic<ArReportHookFn> reportHook{&dropReport};

}  // namespace

void arLibSetReportHook(ArReportHookFn hook)
{
    reportHook.store(hook ? hook : &dropReport);
}

bool arLibSendErrorReport(char severity, unsigned short code, unsigned char arg,
                          unsigned long long p1, unsigned long long p2,
                          unsigned long long p3, unsigned short node, bool withData,
                          void* const* data1, void* data2)
{
    return reportHook.load()(severity, code, arg, p1, p2, p3, node, withData, data1, data2);
}
