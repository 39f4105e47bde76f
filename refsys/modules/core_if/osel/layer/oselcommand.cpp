#include "oselcommand.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// False when the child outlived the limit (it is then killed and reaped).
bool waitWithLimit(pid_t child, int limitMs, int* status) {
  for (int waitedMs = 0;; waitedMs += 10) {
    const pid_t done = waitpid(child, status, WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno != EINTR) return false;
    if (waitedMs >= limitMs) break;
    usleep(10000);
  }
  kill(child, SIGKILL);
  while (waitpid(child, status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

int oselcommand__run(const std::vector<std::string>& arguments, const OselCommandIo& io) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  FileActions files;
  posix_spawn_file_actions_addopen(&files.actions, 0, io.inputFile ? io.inputFile : "/dev/null",
                                   O_RDONLY, 0);
  if (io.outputFile) {
    posix_spawn_file_actions_addopen(&files.actions, 1, io.outputFile,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  // The tool must not hold the program's sockets and files open.
  posix_spawn_file_actions_addclosefrom_np(&files.actions, 3);
  if (io.workDirectory) posix_spawn_file_actions_addchdir_np(&files.actions, io.workDirectory);

  pid_t child;
  if (posix_spawnp(&child, argv[0], &files.actions, nullptr, argv.data(), environ) != 0) return -1;
  int status;
  if (io.limitMs > 0 && !waitWithLimit(child, io.limitMs, &status)) return -1;
  while (io.limitMs <= 0 && waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
