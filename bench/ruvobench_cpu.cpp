#include "ruvobench.h"

#include <dirent.h>
#include <fstream>
#include <string>

namespace {

// CPU time of every thread of the process so far, from the scheduler's
// nanosecond counts.
double cpuUs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  double total = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    double ns = 0;
    if (stat >> ns) total += ns / 1000;
  }
  closedir(dir);
  return total;
}

}  // namespace

RuvoBenchCpuS ruvobench__cpuStart(pid_t sender, pid_t middle, pid_t receiver) {
  RuvoBenchCpuS start{{sender, middle, receiver}, {}};
  for (int i = 0; i < 3; ++i) start.startUs[i] = cpuUs(start.pids[i]);
  return start;
}

void ruvobench__cpuEnd(const RuvoBenchCpuS& start, RuvoBenchResultS& result) {
  for (int i = 0; i < 3; ++i) {
    result.oneWayCpuUs[i] = (cpuUs(start.pids[i]) - start.startUs[i]) / ruvobench__oneWayCount;
  }
}
