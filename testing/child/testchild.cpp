#include "testchild.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <sys/prctl.h>
#include <unistd.h>

pid_t testchild__fork() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) testchild__endWithParent(parent);
  return pid;
}

void testchild__endWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the setting took hold.
  if (getppid() != parent) _exit(1);
}

std::vector<pid_t> testchild__childrenOfAKilledParent(const std::function<std::vector<pid_t>()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t parent = testchild__fork();
  if (parent == 0) {
    close(channel[0]);
    const std::vector<pid_t> children = body();
    // The count first: the children hold the pipe open, so no end of file.
    const size_t count = children.size();
    if (write(channel[1], &count, sizeof count) < 0 ||
        write(channel[1], children.data(), count * sizeof(pid_t)) < 0) {
      _exit(1);
    }
    raise(SIGKILL);
  }
  close(channel[1]);
  size_t count = 0;
  if (read(channel[0], &count, sizeof count) != sizeof count) count = 0;
  std::vector<pid_t> children(count);
  if (count > 0 && read(channel[0], children.data(), count * sizeof(pid_t)) != ssize_t(count * sizeof(pid_t))) {
    children.clear();
  }
  close(channel[0]);
  waitpid(parent, nullptr, 0);
  return children;
}

bool testchild__endsWithin(pid_t pid, int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  do {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // pid, (name), state: the name holds no blanks in our programs.
    if (!(stat >> field >> field >> field) || field == "Z") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}
