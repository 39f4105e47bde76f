#include "testpeersserver.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ruvolib.h"
#include "testchild.h"
#include "testports.h"
#include "testwait.h"

namespace {

const int startLimitMs = testwait__patienceMs;

void writeValue(const std::string& configDir, const char* key, const std::string& value) {
  std::ofstream(configDir + "/" + key) << value << "\n";
}

const char* const serverInBuild = "operatingSystems/ruvo/server/ruvo";

// OSEL_TEST_RUVO names the server to run, else TEST_BINARY_DIR the build
// directory; without either the build directory is the nearest one above the
// test program that holds the server.
std::string serverBinary() {
  if (const char* server = std::getenv("OSEL_TEST_RUVO")) return server;
  if (const char* dir = std::getenv("TEST_BINARY_DIR")) return std::string(dir) + "/" + serverInBuild;
  std::error_code ignored;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
  for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / serverInBuild, ignored)) return (dir / serverInBuild).string();
  }
  return std::string();
}

}  // namespace

uint16_t testpeers__freePort() { return testports__freePort(SOCK_STREAM); }

TestPeerConfigC::TestPeerConfigC(const TestPeerConfigS& config) {
  char pattern[] = "/tmp/rvXXXXXX";
  dir_ = mkdtemp(pattern) != nullptr ? pattern : "";
  const std::string configDir = dir_ + "/config";
  mkdir(configDir.c_str(), 0755);
  clientPort_ = testpeers__freePort();
  writeValue(configDir, "udsFileName.txt", udsPath());
  writeValue(configDir, "ClientConnectToPortNo.txt", std::to_string(clientPort_));
  linkPort_ = testpeers__freePort();
  writeValue(configDir, "SerLinxBindToPortNo.txt", std::to_string(linkPort_));
  writeValue(configDir, "SerLinxBindToIpV4Addr.txt", "127.0.0.1");
  writeValue(configDir, "ClientConnectTimeOut.txt", std::to_string(config.clientTimeOutSec));
  writeValue(configDir, "ClientConnectIfDownAction.txt", std::to_string(config.downAction));
  if (config.tcp) {
    writeValue(configDir, "ServerBindToIpV4Addr.txt", "127.0.0.1");
    writeValue(configDir, "ClientConnectToIpV4Addr.txt", "127.0.0.1");
  }
}

TestPeerConfigC::~TestPeerConfigC() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

void TestPeerConfigC::useInThisProcess() const { setenv("RUVO_WORKINGDIR", dir_.c_str(), 1); }

TestPeerServerC::TestPeerServerC(const TestPeerConfigS& config) : config_(config), linkDelayMs_(config.linkDelayMs) {}

TestPeerServerC::~TestPeerServerC() { stop(); }

bool TestPeerServerC::start() {
  const std::string binary = serverBinary();
  if (binary.empty() || access(binary.c_str(), X_OK) != 0) return false;
  config_.useInThisProcess();
  std::vector<std::string> settings = {"RUVO_WORKINGDIR=" + config_.workingDir(), "OSEL_ROOT=" + config_.workingDir(),
                                       "OSEL_NO_RT=1",
                                       // The built-in bits less the console server, whose port is fixed:
                                       // servers of tests side by side would wait for it in turn.
                                       "OSEL_RUVO_MODE_BITS=0x1100"};
  if (linkDelayMs_ != 0) settings.push_back("OSEL_RUVO_LINK_DELAY_MS=" + std::to_string(linkDelayMs_));
  TestChildSpawnS how;
  how.outPath = config_.workingDir() + "/ruvo.out";
  how.workDir = config_.workingDir();
  pid_ = testchild__spawn({binary}, testchild__environment(settings, {"OSEL_RUVO_LINK_DELAY_MS"}), how);
  if (pid_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startLimitMs);
  struct stat info;
  while (std::chrono::steady_clock::now() < deadline) {
    if (stat(config_.udsPath().c_str(), &info) == 0) return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop();
  return false;
}

void TestPeerServerC::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void TestPeerServerC::pause() {
  if (pid_ > 0) kill(pid_, SIGSTOP);
}

void TestPeerServerC::resume() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

std::string TestPeerServerC::output() const {
  std::ifstream in(config_.workingDir() + "/ruvo.out");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool testpeers__createLink(const char* linkName, uint16_t port, uint32_t supervisionMs) {
  const std::string connectionName = std::string("to") + linkName;
  const std::string address = "127.0.0.1:" + std::to_string(port);
  ruvo__ConnectionParameters connection{{connectionName.c_str(), address.c_str(), "", ""}, {0, supervisionMs}};
  char* created = nullptr;
  if (ruvo__create_connection(2, &connection, &created) != 0 || created == nullptr) return false;
  const std::string connections = std::string(created) + std::string(1, '\0');
  ruvo__LinkParameters link{{linkName, "", "", connections.c_str()}};
  return ruvo__create_link(&link) == 0;
}
