#pragma once
// Test double for the error-report hook: records every report sent while it
// lives, in order, and restores the default hook when it goes.

#include <vector>

struct ArRecordedReport {
    char severity;
    unsigned short code;
    unsigned char arg;
    unsigned long long p1, p2, p3;
    unsigned short node;
    bool withData;
};

class ArReportRecorder {
public:
    ArReportRecorder();
    ~ArReportRecorder();
    ArReportRecorder(ArReportRecorder const&) = delete;
    ArReportRecorder& operator=(ArReportRecorder const&) = delete;

    std::vector<ArRecordedReport> const& reports() const;
    void clear();

    // Checks that exactly one report was sent, with these fields.
    void expectOnly(ArRecordedReport const& expected) const;
};
