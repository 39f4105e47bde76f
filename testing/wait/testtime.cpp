#include "testtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

double testtime__nowMs()
{
    return std::chrono::duration<double, std::milli>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

double testtime__median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<double> testtime__gaps(const std::vector<double>& instantsMs)
{
    std::vector<double> gaps;
    for (size_t i = 1; i < instantsMs.size(); ++i) gaps.push_back(instantsMs[i] - instantsMs[i - 1]);
    return gaps;
}

double testtime__lateness(const std::vector<double>& measuredMs, double setMs)
{
    return std::max(0.0, testtime__median(measuredMs) - setMs);
}

TestLatenessS testtime__wakeLateness(int stepMs, double forMs)
{
    std::vector<double> late;
    const double endMs = testtime__nowMs() + forMs;
    do {
        const double startMs = testtime__nowMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
        late.push_back(testtime__nowMs() - startMs - stepMs);
    } while (testtime__nowMs() < endMs);
    return testtime__latenessOf(late);
}

TestLatenessS testtime__latenessOf(const std::vector<double>& lateMs)
{
    if (lateMs.empty()) return {0, 0};
    return {std::max(0.0, testtime__median(lateMs)), std::max(0.0, *std::max_element(lateMs.begin(), lateMs.end()))};
}

std::string testtime__callTakes(double fixedMs, const std::function<void()>& call, int runs)
{
    const double forMs = runs * fixedMs;
    auto late = std::async(std::launch::async, [forMs] { return testtime__wakeLateness(10, forMs); });
    std::vector<double> tookMs;
    for (int run = 0; run < runs; ++run) {
        const double startMs = testtime__nowMs();
        call();
        tookMs.push_back(testtime__nowMs() - startMs);
    }
    return testtime__eachRun(tookMs, fixedMs, late.get().loopMs(1));
}

namespace {

std::string late(const char* what, double measuredMs, double fixedMs, double referenceLateMs,
                 double share)
{
    char text[200];
    if (measuredMs > fixedMs + referenceLateMs + share * fixedMs) {
        std::snprintf(text, sizeof text,
                      "%s %.0f ms, later than the fixed %.0f ms + the reference's %.0f ms late + %.0f ms",
                      what, measuredMs, fixedMs, referenceLateMs, share * fixedMs);
        return text;
    }
    return "";
}

std::string early(const char* what, double measuredMs, double fixedMs, double earlyMs)
{
    char text[200];
    if (measuredMs < fixedMs - earlyMs) {
        std::snprintf(text, sizeof text, "%s %.0f ms, before the fixed %.0f ms", what, measuredMs, fixedMs);
        return text;
    }
    return "";
}

// Each of the measured times of what (a run, a period) not early, their
// median not late.
std::string medianOf(const std::string& what, const std::vector<double>& measuredMs, double fixedMs,
                     double referenceLateMs, double earlyMs, double share)
{
    if (measuredMs.empty()) return "no " + what + " was measured";
    for (double measured : measuredMs) {
        const std::string tooEarly = early(("a " + what + " of").c_str(), measured, fixedMs, earlyMs);
        if (!tooEarly.empty()) return tooEarly;
    }
    return late(("the median " + what + " of").c_str(), testtime__median(measuredMs), fixedMs, referenceLateMs, share);
}

}

std::string testtime__once(double measuredMs, double fixedMs, double referenceLateMs, double earlyMs,
                           double share)
{
    const std::string tooEarly = early("came after", measuredMs, fixedMs, earlyMs);
    return tooEarly.empty() ? late("came after", measuredMs, fixedMs, referenceLateMs, share) : tooEarly;
}

std::string testtime__eachRun(const std::vector<double>& runsMs, double fixedMs, double referenceLateMs,
                              double earlyMs, double share)
{
    return medianOf("run", runsMs, fixedMs, referenceLateMs, earlyMs, share);
}

std::string testtime__periods(const std::vector<double>& periodsMs, double fixedMs, double referenceLateMs,
                              double earlyMs, double share)
{
    return medianOf("period", periodsMs, fixedMs, referenceLateMs, earlyMs, share);
}
