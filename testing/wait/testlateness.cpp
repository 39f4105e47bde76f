#include "testlateness.h"

#include "testtime.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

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

std::string testtime__callTakes(double fixedMs, const std::function<void()>& call)
{
    auto late = std::async(std::launch::async, [fixedMs] { return testtime__wakeLateness(10, fixedMs); });
    const double startMs = testtime__nowMs();
    call();
    const double tookMs = testtime__nowMs() - startMs;
    return testtime__once(tookMs, fixedMs, late.get().loopMs(1));
}
