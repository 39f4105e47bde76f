// main() of every test program: safe settings first, so a test binary run by
// hand never changes the machine's clock or scheduling.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// When the run asks for it (OSEL_TEST_CPU_SLOTS="DIR:N", N tests per CPU),
// the test takes a free slot, a lock on DIR/<cpu>.<slot> held until it
// ends (slot 0 of every CPU before slot 1 of any), and it and every program
// it starts stay on that CPU: on a virtual machine, threads spread over
// every CPU cost far more in cross-CPU wake-ups and TLB flushes than the
// few moments a test's own threads compete for its CPU. With no slot free,
// or the setting empty, the test keeps every CPU.
void stayOnAFreeCpu() {
  const char* setting = std::getenv("OSEL_TEST_CPU_SLOTS");
  const char* colon = setting == nullptr ? nullptr : std::strrchr(setting, ':');
  if (colon == nullptr) return;
  const std::string dir(setting, colon);
  const int slots = std::atoi(colon + 1);
  cpu_set_t own;
  if (sched_getaffinity(0, sizeof own, &own) != 0) return;
  for (int slot = 0; slot < slots; ++slot) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &own)) continue;
      const std::string path = dir + "/" + std::to_string(cpu) + "." + std::to_string(slot);
      const int lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (lock < 0) return;
      // Kept open: the lock ends with this program.
      if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        continue;
      }
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      sched_setaffinity(0, sizeof one, &one);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("OSEL_NO_RT", "1", 0);
  setenv("OSEL_NO_CLOCK_SET", "1", 0);
  setenv("TEST_BINARY_DIR", OSEL_TEST_BINARY_DIR, 0);
  stayOnAFreeCpu();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
