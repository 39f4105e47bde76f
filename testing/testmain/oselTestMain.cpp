// main() of every test program: safe settings first, so a test binary run by
// hand never changes the machine's clock or scheduling.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace {

// When ctest hands out CPUs (test.sh's resource file, the tests' "cpus"
// resource), the test and every program it starts stay on the given one of
// the CPUs this process may use: on a virtual machine, threads spread over
// every CPU cost far more in cross-CPU wake-ups and TLB flushes than the
// few moments a test's own threads compete for its CPU.
void stayOnTheGivenCpu() {
  const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_CPUS");
  unsigned index = 0;
  if (given == nullptr || std::sscanf(given, "id:%u", &index) != 1) return;
  cpu_set_t own;
  if (sched_getaffinity(0, sizeof own, &own) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &own) || index-- > 0) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("OSEL_NO_RT", "1", 0);
  setenv("OSEL_NO_CLOCK_SET", "1", 0);
  setenv("TEST_BINARY_DIR", OSEL_TEST_BINARY_DIR, 0);
  stayOnTheGivenCpu();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
