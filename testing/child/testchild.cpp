#include "testchild.h"

#include "endWithThread.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

pid_t testchild__fork() {
  const pid_t parent = getpid();
  const pid_t thread = gettid();
  const pid_t pid = fork();
  if (pid == 0 && !testchild__endWithThread(parent, thread)) _exit(1);
  return pid;
}

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct SpawnFileActions {
  posix_spawn_file_actions_t actions;
  SpawnFileActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions); }
};

std::string nameOf(const std::string& setting) { return setting.substr(0, setting.find('=')); }

}  // namespace

pid_t testchild__spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const TestChildSpawnS& how) {
  std::vector<std::string> words;
  if (how.endsWithThread) {
    words = {TESTCHILD_END_WITH_PARENT, std::to_string(getpid()), std::to_string(gettid())};
    if (how.noCoreFiles) words.push_back("-c");
  }
  words.insert(words.end(), argv.begin(), argv.end());
  std::vector<std::string> settings = environment;
  const std::vector<char*> args = pointersTo(words);
  const std::vector<char*> envp = pointersTo(settings);

  SpawnFileActions files;
  const int created = O_WRONLY | O_CREAT | O_TRUNC;
  if (!how.outPath.empty()) posix_spawn_file_actions_addopen(&files.actions, 1, how.outPath.c_str(), created, 0644);
  if (!how.errPath.empty()) {
    posix_spawn_file_actions_addopen(&files.actions, 2, how.errPath.c_str(), created, 0644);
  } else if (!how.outPath.empty()) {
    posix_spawn_file_actions_adddup2(&files.actions, 1, 2);
  }
  if (how.stdoutClosed) posix_spawn_file_actions_addclose(&files.actions, 1);
  if (!how.workDir.empty()) posix_spawn_file_actions_addchdir_np(&files.actions, how.workDir.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &files.actions, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

std::vector<std::string> testchild__environment(const std::vector<std::string>& settings,
                                                const std::vector<std::string>& removed) {
  std::vector<std::string> names = removed;
  for (const std::string& setting : settings) names.push_back(nameOf(setting));
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = nameOf(*entry);
    if (std::find(names.begin(), names.end(), name) == names.end()) environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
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
