#include "testpeerschild.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testchild.h"

extern char** environ;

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
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

std::vector<std::string> testpeers__rootedEnvironment(const std::string& root) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    if (setting.rfind("OSEL_ROOT=", 0) != 0 && setting.rfind("OSEL_SYSLOG_FILE=", 0) != 0 &&
        setting.rfind("OSEL_NO_RT=", 0) != 0)
      environment.push_back(setting);
  }
  environment.push_back("OSEL_ROOT=" + root);
  environment.push_back("OSEL_SYSLOG_FILE=" + root + "/syslog");
  environment.push_back("OSEL_NO_RT=1");
  return environment;
}
