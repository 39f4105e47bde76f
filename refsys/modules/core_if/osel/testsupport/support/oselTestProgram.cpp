#include "support/oselTestProgram.h"

#include "testchild.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testwait.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

extern char** environ;

namespace {

const size_t linuxNameLength = 15;

std::string readAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string programBinary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "oseltestprogram").string();
}

// Fields of /proc/<pid>/task/<tid>/stat after the name: the policy is field
// 41 and the real-time priority field 40 of the whole line.
OselTaskS readTask(pid_t pid, pid_t tid) {
  const std::string base = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
  OselTaskS task{tid, readAll(base + "/comm"), -1, -1};
  if (!task.name.empty() && task.name.back() == '\n') task.name.pop_back();
  const std::string stat = readAll(base + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return task;
  std::istringstream fields(stat.substr(close + 2));
  std::vector<std::string> values;
  for (std::string value; fields >> value;) values.push_back(value);
  // values[0] is field 3.
  if (values.size() > 38) {
    task.rtPriority = std::stoi(values[37]);
    task.policy = std::stoi(values[38]);
  }
  return task;
}

}  // namespace

OselTestProgramC::OselTestProgramC(const OselChildOptionsS& options) : options_(options) {
  char pattern[] = "/tmp/oseltp.XXXXXX";
  dir_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

OselTestProgramC::~OselTestProgramC() {
  if (pid_ > 0) testpeers__waitChild(pid_, 0);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool OselTestProgramC::start() {
  const std::string binary = programBinary();
  std::vector<std::string> settings = {"OSEL_ROOT=" + dir_, "OSEL_SYSLOG_FILE=" + dir_ + "/syslog"};
  if (!options_.realTime) settings.push_back("OSEL_NO_RT=1");
  if (options_.hookMs > 0) settings.push_back("OSELTEST_HOOK_MS=" + std::to_string(options_.hookMs));
  TestChildSpawnS how;
  how.outPath = dir_ + "/out";
  how.errPath = dir_ + "/err";
  how.stdoutClosed = options_.closeStdout;
  // The tests that make it abort want no core files.
  how.noCoreFiles = true;
  pid_ = testchild__spawn({binary}, testchild__environment(settings, {"OSEL_NO_RT"}), how);
  const char* started = options_.closeStdout ? "start threads now" : "[OSEL] oseltest start threads now";
  return pid_ > 0 && waitForOutput(started, testwait__patienceMs);
}

void OselTestProgramC::signal(int sig) const {
  if (pid_ > 0) kill(pid_, sig);
}

int OselTestProgramC::wait(int limitMs) {
  const int status = testpeers__waitChild(pid_, limitMs);
  pid_ = -1;
  return status;
}

std::string OselTestProgramC::out() const { return readAll(dir_ + "/out"); }

std::string OselTestProgramC::err() const { return readAll(dir_ + "/err"); }

std::string OselTestProgramC::syslog() const { return readAll(dir_ + "/syslog"); }

bool OselTestProgramC::waitForOutput(const std::string& text, int limitMs) const {
  // With standard output closed the error output carries main's lines.
  return oseltest__eventually(
      [&] { return out().find(text) != std::string::npos || err().find(text) != std::string::npos; }, limitMs);
}

std::vector<OselTaskS> oseltest__tasks(pid_t pid) {
  std::vector<OselTaskS> tasks;
  const std::string directory = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return tasks;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    tasks.push_back(readTask(pid, atoi(entry->d_name)));
  }
  closedir(dir);
  return tasks;
}

OselTaskS oseltest__task(pid_t pid, const std::string& name) {
  const std::string shown = name.substr(0, linuxNameLength);
  for (const OselTaskS& task : oseltest__tasks(pid)) {
    if (task.name == shown) return task;
  }
  return {-1, "", -1, -1};
}

int oseltest__countTasks(pid_t pid, const std::string& prefix) {
  int count = 0;
  for (const OselTaskS& task : oseltest__tasks(pid)) {
    if (task.name.compare(0, prefix.size(), prefix) == 0) ++count;
  }
  return count;
}

std::string oseltest__command(RuvoLibEndpoint* me, uint32_t to, uint32_t command, const std::string& argument,
                              uint32_t limitMs) {
  const std::vector<uint8_t> text(argument.begin(), argument.end());
  if (testpeers__send(me, to, command, static_cast<uint32_t>(4 + text.size() + 1), text) != 0) return "";
  void* reply = testpeers__waitSignal(me, oseltp::replyTo(command), limitMs);
  if (reply == nullptr) return "";
  const uint32_t size = ruvo__sigsize(me, &reply);
  const char* start = static_cast<const char*>(reply) + 4;
  std::string answer(start, strnlen(start, size - 4));
  testpeers__free(me, reply);
  return answer;
}

int oseltest__occurrences(const std::string& haystack, const std::string& text) {
  int count = 0;
  for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) ++count;
  return count;
}
