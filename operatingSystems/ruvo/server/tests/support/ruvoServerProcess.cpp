#include "ruvoServerProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "endWithThread.h"
#include "testchild.h"
#include "testports.h"

namespace {

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Open to every user: a test may run the server under another user id.
void makeDir(const std::string& path) {
  mkdir(path.c_str(), 0777);
  chmod(path.c_str(), 0777);
}

// The test programs are built beside the server binary.
std::string binaryPath() {
  if (const char* dir = std::getenv("TEST_BINARY_DIR")) return std::string(dir) + "/operatingSystems/ruvo/server/ruvo";
  char self[4096] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, length > 0 ? size_t(length) : 0);
  return path.substr(0, path.rfind('/') + 1) + "ruvo";
}

}  // namespace

std::string ruvoTest__readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

RuvoServerProcessC::RuvoServerProcessC(RuvoServerOptionsS options) : options_(std::move(options)) {
  char pattern[] = "/tmp/ruvoXXXXXX";  // short: the socket path must fit in 108 bytes
  dir_ = mkdtemp(pattern);
  chmod(dir_.c_str(), 0777);
  makeDir(workingDir());
  makeDir(workingDir() + "/config");
  makeDir(productRoot());
  makeDir(productRoot() + "/home");
  writeFile(workingDir() + "/config/udsFileName.txt", udsPath() + "\n");
  if (options_.tcp) {
    tcpPort_ = ruvoTest__freePort();
    listenOn("ServerBindToIpV4Addr", "ClientConnectToPortNo", tcpPort_);
  }
  if (options_.linkPort != 0) listenOn("SerLinxBindToIpV4Addr", "SerLinxBindToPortNo", options_.linkPort);
  if (options_.gcoreStub) {
    makeDir(dir_ + "/bin");
    writeFile(dir_ + "/bin/gcore", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$2\")/gcore.args\"\ntouch \"$2.$3\"\n");
    chmod((dir_ + "/bin/gcore").c_str(), 0755);
  }
  if (!options_.printChannels.empty()) {
    writeFile(workingDir() + "/config/_Server_CliSerPrint.txt", options_.printChannels);
  }
}

void RuvoServerProcessC::listenOn(const char* addressKey, const char* portKey, uint16_t port) const {
  writeFile(workingDir() + "/config/" + addressKey + ".txt", "127.0.0.1\n");
  writeFile(workingDir() + "/config/" + portKey + ".txt", std::to_string(port) + "\n");
}

RuvoServerProcessC::~RuvoServerProcessC() {
  if (alive()) stop(SIGKILL);
  std::string command = "rm -rf '" + dir_ + "'";
  if (system(command.c_str()) != 0) return;
}

// Another user may not reach the build directory (a checkout under a folder
// of mode 0700): that user runs a copy from the test's own directory.
std::string RuvoServerProcessC::binaryForUser() const {
  if (!options_.runAsUid) return binaryPath();
  const std::string copy = dir_ + "/ruvo";
  std::error_code failed;
  std::filesystem::copy_file(binaryPath(), copy, std::filesystem::copy_options::overwrite_existing, failed);
  chmod(copy.c_str(), 0755);
  return copy;
}

void RuvoServerProcessC::spawn() {
  std::string binary = binaryForUser();
  const pid_t parent = getpid();
  const pid_t thread = gettid();
  pid_ = testchild__fork();
  if (pid_ != 0) return;
  setenv("RUVO_WORKINGDIR", workingDir().c_str(), 1);
  setenv("OSEL_ROOT", productRoot().c_str(), 1);
  if (options_.realTime) {
    unsetenv("OSEL_NO_RT");
  } else {
    setenv("OSEL_NO_RT", "1", 1);
  }
  setenv("OSEL_SYSLOG_FILE", (dir_ + "/syslog.txt").c_str(), 1);
  if (options_.gcoreStub) {
    const char* path = getenv("PATH");
    setenv("PATH", (dir_ + "/bin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  if (options_.fileLimit) {
    rlimit limit{options_.fileLimit, options_.fileLimit};
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  if (!options_.modeBits.empty()) setenv("OSEL_RUVO_MODE_BITS", options_.modeBits.c_str(), 1);
  if (options_.linkDelayMs != 0) {
    setenv("OSEL_RUVO_LINK_DELAY_MS", std::to_string(options_.linkDelayMs).c_str(), 1);
  } else {
    unsetenv("OSEL_RUVO_LINK_DELAY_MS");
  }
  if (options_.stdinFd != -1) dup2(options_.stdinFd, 0);
  if (options_.stdoutFd != -1) dup2(options_.stdoutFd, 1);
  if (options_.closedStandardDescriptors) {
    for (int fd = 0; fd <= 2; ++fd) close(fd);
  }
  if (options_.runAsUid) {
    if (setgid(options_.runAsUid) != 0 || setuid(options_.runAsUid) != 0) _exit(126);
    if (!testchild__endWithThread(parent, thread)) _exit(1);  // the change of user cleared the setting
  }
  execl(binary.c_str(), "ruvo", static_cast<char*>(nullptr));
  _exit(127);
}

bool RuvoServerProcessC::start() {
  spawn();
  for (int i = 0; i < 500 && alive(); ++i) {
    if (connect()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int RuvoServerProcessC::runToEnd(int timeoutMs) {
  spawn();
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

bool RuvoServerProcessC::alive() const { return pid_ > 0 && kill(pid_, 0) == 0; }

int RuvoServerProcessC::waitForEnd(int timeoutMs) {
  for (int waited = 0; pid_ > 0 && waited < timeoutMs; waited += 10) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

int RuvoServerProcessC::stop(int signal, int timeoutMs) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = waitForEnd(timeoutMs);
  if (status != -1) return status;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

std::unique_ptr<RuvoRawClientC> RuvoServerProcessC::connect() const { return RuvoRawClientC::connectUds(udsPath()); }

std::unique_ptr<RuvoRawClientC> RuvoServerProcessC::connectTcp() const {
  return RuvoRawClientC::connectTcp("127.0.0.1", tcpPort_);
}

std::string RuvoServerProcessC::syslogText() const { return ruvoTest__readFile(dir_ + "/syslog.txt"); }

uint16_t ruvoTest__freePort() { return testports__freePort(SOCK_STREAM); }

int ruvoTest__connectLoopback(uint16_t port) {
  int sd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(sd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(sd);
    return -1;
  }
  return sd;
}
