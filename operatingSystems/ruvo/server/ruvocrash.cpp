#include "ruvocrash.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "runSettings.h"
#include "ruvoCliSerFs.h"
#include "ruvosafetext.h"

extern char** environ;

namespace {

constexpr int kKeptRecords = 6;  // dat000 .. dat005
constexpr size_t kPathBytes = 1024;

// Everything the exit and fault handlers need is prepared here beforehand, so
// that they run with async-signal-safe calls only.
struct ExitData {
  pid_t pid;
  volatile sig_atomic_t coreWanted;
  bool prepared;  // crash directory rotated, record directory known
  char recordDir[kPathBytes];
  char corePrefix[kPathBytes];
  char gcorePath[kPathBytes];
  long utcOffsetSeconds;
  const char* moduleName;
  int moduleLine;
  int exitValue;
  const char* signalName;
  uint64_t badAddr;
};

ExitData exitData;
char faultStack[64 * 1024];

void joinPath(char* out, const char* a, const char* b) {
  RuvoSafeText text;
  text.text(a).text("/").text(b);
  std::strncpy(out, text.c_str(), kPathBytes - 1);
  out[kPathBytes - 1] = 0;
}

void refreshUtcOffset() {
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) exitData.utcOffsetSeconds = local.tm_gmtoff;
}

int64_t localNow() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return int64_t(now.tv_sec) + exitData.utcOffsetSeconds;
}

uint64_t monotonicNow() {
  struct timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
  return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

void findGcore() {
  exitData.gcorePath[0] = 0;
  const char* path = getenv("PATH");
  if (!path) path = "/usr/bin:/bin";
  while (*path) {
    const char* end = std::strchr(path, ':');
    size_t length = end ? size_t(end - path) : std::strlen(path);
    char candidate[kPathBytes];
    if (length > 0 && length + 7 < sizeof candidate) {
      std::memcpy(candidate, path, length);
      std::strcpy(candidate + length, "/gcore");
      if (access(candidate, X_OK) == 0) {
        std::strcpy(exitData.gcorePath, candidate);
        return;
      }
    }
    if (!end) break;
    path = end + 1;
  }
}

void writeRecord(const char* name, const RuvoSafeText& text) {
  char path[kPathBytes];
  joinPath(path, exitData.recordDir, name);
  text.writeFile(path);
}

void writeMainInfo() {
  RuvoSafeText text;
  text.text("#\nCrashDirVersion=1\n#\n")
      .text("RUVO__VERSION_MAIN=1\nRUVO__VERSION_SUB=2\nRUVO__VERSION_RELEASE=8\n#\n");
  writeRecord("mainInfo.txt", text);
}

void writeStart() {
  RuvoSafeText text;
  text.text("#\nCurrent local time and date=").asctimeOf(localNow()).text("#\n");
  text.text("ruvocliserbase__nS_CounterNow =").decWidth(monotonicNow(), 16).text("\n");
  text.text("                       PID = ").dec(exitData.pid).text("\n#\n");
  writeRecord("start.txt", text);
}

void coreCommand(RuvoSafeText& text) {
  text.text("gcore -o ").text(exitData.corePrefix).text(" ").dec(exitData.pid).text(" &>/dev/null");
}

void writeStop() {
  RuvoSafeText text;
  text.text("#\nCurrent local time and date=").asctimeOf(localNow()).text("#\n");
  text.text("ruvocliserbase__nS_CounterNow = ").decWidth(monotonicNow(), 16).text("\n");
  text.text("                       PID = ").dec(exitData.pid).text("\n#\n");
  text.text("module name = ").text(exitData.moduleName).text("\n");
  text.text("module line = ").dec(exitData.moduleLine).text("\n");
  text.text("exit value  = ").dec(exitData.exitValue).text("\n#\n");
  text.text("signal name = ").text(exitData.signalName).text("\n");
  text.text("bad addr    = 0x").hex16(exitData.badAddr).text("\n#\n");
  if (exitData.coreWanted) {
    text.text("call system( ");
    coreCommand(text);
    text.text(" )\n#\n");
  }
  writeRecord("stop.txt", text);
}

// gcore started directly, its output discarded; waits until it has finished.
void takeCore() {
  if (!exitData.gcorePath[0]) return;
  char pidText[24];
  RuvoSafeText pid;
  pid.dec(exitData.pid);
  std::memcpy(pidText, pid.c_str(), pid.size() + 1);
  pid_t child = fork();
  if (child == 0) {
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, 1);
      dup2(devNull, 2);
    }
    char* const argv[] = {const_cast<char*>("gcore"), const_cast<char*>("-o"), exitData.corePrefix, pidText,
                          nullptr};
    execve(exitData.gcorePath, argv, environ);
    _exit(127);
  }
  if (child > 0) {
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void rotate(bool withStart) {
  // Before the configuration has been read the working directory is the built-in one.
  static const std::string builtIn = runsettings__productPath("/home/ruvo");
  const char* workingDir = ruvoCliSerFs__workingDir ? ruvoCliSerFs__workingDir : builtIn.c_str();
  char crashDir[kPathBytes];
  joinPath(crashDir, workingDir, "crashAndExit");
  ruvoCliSerFs__MkDir(workingDir);
  ruvoCliSerFs__MkDir(crashDir);
  ruvoCliSerFs__DirNameShift(crashDir, "dat", 0, kKeptRecords - 1);
  joinPath(exitData.recordDir, crashDir, "dat000");
  ruvoCliSerFs__MkDir(exitData.recordDir);
  joinPath(exitData.corePrefix, exitData.recordDir, "ruvo");
  exitData.prepared = true;
  writeMainInfo();
  if (withStart) writeStart();
}

void onExitFunction(int, void*) {
  // An end before the configuration was read still gets its record; the
  // rotation keeps the earlier runs' records.
  if (!exitData.prepared) rotate(false);
  refreshUtcOffset();
  if (!exitData.prepared) return;
  writeStop();
  if (exitData.coreWanted) takeCore();
}

void faultHandler(int, siginfo_t* info, void*) {
  exitData.signalName = "SIGSEGV";
  // Only a fault the kernel raised has an address; a signal sent by kill() has none.
  exitData.badAddr = info && info->si_code > 0 ? uint64_t(reinterpret_cast<uintptr_t>(info->si_addr)) : 0;
  exitData.moduleName = __FILE_NAME__;
  exitData.moduleLine = __LINE__;
  exitData.exitValue = RUVOCRASH__STATUS_SIGSEGV;
  exitData.coreWanted = 1;
  if (exitData.prepared) {
    writeStop();
    takeCore();
  }
  _exit(RUVOCRASH__STATUS_SIGSEGV);
}

}  // namespace

void ruvocrash__init() {
  exitData.pid = getpid();
  exitData.coreWanted = 1;
  exitData.moduleName = "";
  exitData.signalName = "";
  refreshUtcOffset();
  findGcore();

  stack_t altStack{};
  altStack.ss_sp = faultStack;
  altStack.ss_size = sizeof faultStack;
  sigaltstack(&altStack, nullptr);
  struct sigaction action{};
  action.sa_sigaction = faultHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);

  on_exit(onExitFunction, nullptr);
}

void ruvocrash__initFromConfig() { rotate(true); }

void ruvocrash__exit(const char* file, int line, int status) {
  if (file) exitData.moduleName = file;
  exitData.moduleLine = line;
  exitData.exitValue = status;
  exitData.coreWanted = status != 0;
  exit(status);
}

void ruvocrash__setLimits(int, char**) {}
