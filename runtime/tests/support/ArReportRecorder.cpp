#include "support/ArReportRecorder.h"

#include "ArReportHook.h"

#include <gtest/gtest.h>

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

void ArReportRecorder::expectOnly(ArRecordedReport const& expected) const
{
    ASSERT_EQ(recorded.size(), 1u);
    ArRecordedReport const& report = recorded[0];
    EXPECT_EQ(report.severity, expected.severity);
    EXPECT_EQ(report.code, expected.code);
    EXPECT_EQ(report.arg, expected.arg);
    EXPECT_EQ(report.p1, expected.p1);
    EXPECT_EQ(report.p2, expected.p2);
    EXPECT_EQ(report.p3, expected.p3);
    EXPECT_EQ(report.node, expected.node);
    EXPECT_EQ(report.withData, expected.withData) << "withData false: the call chain is attached";
}
