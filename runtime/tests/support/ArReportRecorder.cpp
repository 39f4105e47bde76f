#include "support/ArReportRecorder.h"

#include "ArReportHook.h"

#include <mutex>

namespace {

std::mutex recordedMutex;
std::vector<ArRecordedReport> recorded;

bool recordReport(char severity, unsigned short code, unsigned char arg, unsigned long long p1,
                  unsigned long long p2, unsigned long long p3, unsigned short node,
                  bool withData, void* const*, void*)
{
    std::lock_guard<std::mutex> lock(recordedMutex);
    recorded.push_back({severity, code, arg, p1, p2, p3, node, withData});
    return true;
}

}  // namespace

ArReportRecorder::ArReportRecorder()
{
    clear();
    arLibSetReportHook(&recordReport);
}

ArReportRecorder::~ArReportRecorder()
{
    arLibSetReportHook(nullptr);
}

std::vector<ArRecordedReport> const& ArReportRecorder::reports() const
{
    return recorded;
}

void ArReportRecorder::clear()
{
    std::lock_guard<std::mutex> lock(recordedMutex);
    recorded.clear();
}
