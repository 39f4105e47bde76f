#pragma once
// The real `ruvo` binary in a private working directory for one test: its own
// socket path, its own product root (OSEL_ROOT), a copy of its system-log
// lines, and optionally a TCP listener on a free loopback port.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ruvorawclient.h"
#include "testwait.h"

struct RuvoServerOptionsS {
  bool tcp = false;              // writes ServerBindToIpV4Addr and ClientConnectToPortNo
  uint16_t linkPort = 0;         // the link listener on 127.0.0.1 at this port when not 0
  int runAsUid = 0;              // started under this user id when not 0
  unsigned long fileLimit = 0;   // RLIMIT_NOFILE of the server when not 0
  std::string printChannels;     // content of the print-channel file when not empty
  bool closedStandardDescriptors = false;  // started with descriptors 0 to 2 closed
  bool realTime = false;                   // without OSEL_NO_RT: SCHED_FIFO as on the target
  // A gcore first on the PATH that only writes its arguments to "gcore.args"
  // beside the core prefix and touches the core file (fast also under sanitizers).
  bool gcoreStub = false;
  // OSEL_RUVO_MODE_BITS when not empty. The built-in bits less the console
  // server: the console's port is fixed, so a test that wants it asks.
  std::string modeBits = "0x1100";
  uint32_t linkDelayMs = 0;  // OSEL_RUVO_LINK_DELAY_MS when not 0; 0: the built-in connect delay
  int stdinFd = -1;      // the server's standard input and output when not -1
  int stdoutFd = -1;
};

class RuvoServerProcessC {
 public:
  // Makes the directories; start() runs the binary.
  explicit RuvoServerProcessC(RuvoServerOptionsS options = {});
  ~RuvoServerProcessC();

  // Starts the server and waits until its socket takes connections.
  bool start();
  // Starts the server and waits for its end; the exit status, or -1.
  int runToEnd(int timeoutMs);
  // Waits for the end; the wait status, or -1 when it is still running.
  int waitForEnd(int timeoutMs);
  // Sends the signal and waits for the end; the wait status, or -1.
  int stop(int signal, int timeoutMs = testwait__patienceMs);
  bool alive() const;
  pid_t pid() const { return pid_; }

  std::unique_ptr<RuvoRawClientC> connect() const;
  std::unique_ptr<RuvoRawClientC> connectTcp() const;

  const std::string& dir() const { return dir_; }
  std::string workingDir() const { return dir_ + "/wd"; }
  std::string productRoot() const { return dir_ + "/root"; }
  std::string udsPath() const { return dir_ + "/s.uds"; }
  std::string syslogText() const;
  uint16_t tcpPort() const { return tcpPort_; }

 private:
  // A listener on 127.0.0.1 at port, in the configuration files of the keys.
  void listenOn(const char* addressKey, const char* portKey, uint16_t port) const;
  void spawn();
  std::string binaryForUser() const;

  RuvoServerOptionsS options_;
  std::string dir_;
  uint16_t tcpPort_ = 0;
  pid_t pid_ = -1;
};

// A free TCP port on 127.0.0.1 (free when asked).
uint16_t ruvoTest__freePort();

// A TCP connection to 127.0.0.1:port; -1 when it cannot be made.
int ruvoTest__connectLoopback(uint16_t port);

// The whole content of a file ("" when it cannot be read).
std::string ruvoTest__readFile(const std::string& path);
