#pragma once
// A private kernel server for one test: its own temporary working directory
// with its own configuration (a short socket path, free loopback ports), so
// that tests run side by side. The test process reads the same configuration
// (RUVO_WORKINGDIR), so its kernel library connects to this server.
//
//   TestPeerServerC server;
//   ASSERT_TRUE(server.start());
//   RuvoLibEndpoint* me = testpeers__open("tester");
//
// Like ruvo itself, it needs root.

#include <cstdint>
#include <string>
#include <sys/types.h>

struct TestPeerConfigS {
  bool tcp = false;               // clients connect over TCP to 127.0.0.1
  uint32_t clientTimeOutSec = 6;  // silence after which the server counts as down
  uint32_t downAction = 0;        // none: a server that dies never ends the test
  // OSEL_RUVO_LINK_DELAY_MS of the server: its links connect within a
  // second instead of the built-in 5 to 38 seconds; 0: the built-in delay.
  uint32_t linkDelayMs = 200;
};

// Makes a fresh working directory (short path under /tmp) with the
// configuration files; the socket path is <dir>/s.
class TestPeerConfigC {
 public:
  explicit TestPeerConfigC(const TestPeerConfigS& config = {});
  ~TestPeerConfigC();  // removes the directory
  TestPeerConfigC(const TestPeerConfigC&) = delete;
  TestPeerConfigC& operator=(const TestPeerConfigC&) = delete;

  const std::string& workingDir() const { return dir_; }
  std::string udsPath() const { return dir_ + "/s"; }
  uint16_t clientPort() const { return clientPort_; }
  // Where the server listens for links from other kernel servers.
  uint16_t linkPort() const { return linkPort_; }
  // Points this process's kernel library at the directory (RUVO_WORKINGDIR);
  // call before its first open.
  void useInThisProcess() const;

 private:
  std::string dir_;
  uint16_t clientPort_ = 0;
  uint16_t linkPort_ = 0;
};

class TestPeerServerC {
 public:
  explicit TestPeerServerC(const TestPeerConfigS& config = {});
  ~TestPeerServerC();  // stops the server
  TestPeerServerC(const TestPeerServerC&) = delete;
  TestPeerServerC& operator=(const TestPeerServerC&) = delete;

  // Starts ruvo and waits until it listens; also points this process at it.
  // False when it does not come up within the tests' patience.
  bool start();
  void stop();    // SIGKILL, and the process reaped
  void pause();   // SIGSTOP: the server falls silent
  void resume();  // SIGCONT

  pid_t pid() const { return pid_; }
  const TestPeerConfigC& config() const { return config_; }
  // What the server printed on stdout and stderr.
  std::string output() const;

 private:
  TestPeerConfigC config_;
  uint32_t linkDelayMs_;
  pid_t pid_ = -1;
};

// A free TCP port on the loopback interface.
uint16_t testpeers__freePort();

// The calling thread's process configures a link of that name to the
// server whose link port is port (on the loopback interface), supervised
// every supervisionMs; the link lives as long as that process.
bool testpeers__createLink(const char* linkName, uint16_t port, uint32_t supervisionMs);
