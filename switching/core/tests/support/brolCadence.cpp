#include "support/brolCadence.h"

#include "testtime.h"

#include <algorithm>
#include <map>

std::string broltest__cadence(const std::vector<std::vector<double>>& runsSinceRequestMs,
                              const std::vector<double>& stepsMs, double referenceLateMs)
{
  if (stepsMs.empty()) return "no steps to judge by";
  std::map<double, std::vector<double>> periodsByStep;
  std::map<double, double> startSeenLateByStep;
  for (size_t run = 0; run < runsSinceRequestMs.size(); ++run) {
    const std::vector<double>& sinceMs = runsSinceRequestMs[run];
    double dueMs = 0;
    for (size_t i = 0; i + 1 < sinceMs.size(); ++i) {
      const double stepMs = stepsMs[i % stepsMs.size()];
      double& seenLate = startSeenLateByStep[stepMs];
      seenLate = std::max(seenLate, sinceMs[i] - dueMs);
      dueMs += stepMs;
      if (sinceMs[i + 1] < dueMs)
        return "run " + std::to_string(run) + ", change " + std::to_string(i + 1) + ": " +
               std::to_string(long(sinceMs[i + 1])) + " ms after the request, before the " +
               std::to_string(long(dueMs)) + " ms of the steps before it";
      periodsByStep[stepMs].push_back(sinceMs[i + 1] - sinceMs[i]);
    }
  }
  for (const auto& step : periodsByStep) {
    const std::string judged =
        testtime__periods(step.second, step.first, referenceLateMs, startSeenLateByStep[step.first]);
    if (!judged.empty()) return "steps of " + std::to_string(long(step.first)) + " ms: " + judged;
  }
  return "";
}
