#include "runtool.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testchild.h"

namespace {

std::string toolPath() {
  std::error_code ignored;
  return (std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "ruvostat").string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ToolRunS runTool(const std::vector<std::string>& options, int limitMs) {
  const std::string tool = toolPath();
  char dir[] = "/tmp/rvtoolXXXXXX";
  if (mkdtemp(dir) == nullptr) return {-1, "", "no temporary directory"};
  const std::string outPath = std::string(dir) + "/out";
  const std::string errPath = std::string(dir) + "/err";
  std::vector<std::string> words = {tool};
  words.insert(words.end(), options.begin(), options.end());
  TestChildSpawnS how;
  how.outPath = outPath;
  how.errPath = errPath;

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = testchild__spawn(words, testchild__environment({}), how);
  ToolRunS run{-1, "", ""};
  // Not started: status -1, as when it had to be killed.
  int status = pid > 0 ? 0 : -1;
  const auto deadline = start + std::chrono::milliseconds(limitMs);
  while (pid > 0 && waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return run;
}
