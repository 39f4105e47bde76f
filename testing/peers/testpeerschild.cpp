#include "testpeerschild.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testchild.h"

pid_t testpeers__forkChild(const std::function<int()>& body) {
  const pid_t pid = testchild__fork();
  if (pid == 0) _exit(body());
  return pid;
}

int testpeers__waitChild(pid_t pid, int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

pid_t testpeers__runProgram(const std::string& binary, std::vector<std::string> environment,
                            const std::string& outPath) {
  return testpeers__runProgram(binary, {}, std::move(environment), outPath);
}

pid_t testpeers__runProgram(const std::string& binary, std::vector<std::string> arguments,
                            std::vector<std::string> environment, const std::string& outPath) {
  arguments.insert(arguments.begin(), binary);
  TestChildSpawnS how;
  how.outPath = outPath;
  how.endsWithThread = false;
  return testchild__spawn(arguments, environment, how);
}

std::vector<std::string> testpeers__rootedEnvironment(const std::string& root) {
  return testchild__environment({"OSEL_ROOT=" + root, "OSEL_SYSLOG_FILE=" + root + "/syslog", "OSEL_NO_RT=1"});
}
