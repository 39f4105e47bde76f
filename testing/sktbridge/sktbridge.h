#pragma once
// The exchange's socket processes over real loopback TCP: one thread plays
// "isSktEventHandlerProc" (BSD sockets, family 0x4B answered, indications of
// family 0x49 sent to the owning process), another "dlPrcProc" (the socket
// registry and the device sockets of family 0x4A, bridged to a second TCP
// port). Every signal either receives is kept, within a limit. Output to a
// client never blocks: what it does not take waits, up to a limit.

#include "ruvolib.h"
#include "testwait.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using SktBridgeBytes = std::vector<uint8_t>;

struct SktBridgePortsS {
  // The listener of application port N opens loopback port N plus this;
  // negative: any free port.
  int listenOffset = -1;
  // The loopback port whose clients become device connections; 0: any free
  // port.
  uint16_t devicePort = 0;
  // What the processes received is kept up to about this many bytes; the
  // oldest signals are forgotten first, so a long run stays bounded.
  size_t keepLimit = size_t(32) << 20;
};

class SktBridgeC {
 public:
  // Output a client has not taken may grow to this many bytes; past it the
  // client is closed, as is one whose connection failed.
  static constexpr size_t pendingLimit = size_t(1) << 20;

  explicit SktBridgeC(SktBridgePortsS ports = {});
  ~SktBridgeC();
  SktBridgeC(const SktBridgeC&) = delete;
  SktBridgeC& operator=(const SktBridgeC&) = delete;

  // Opens both processes and the device port; false when one failed.
  bool start();
  void stop();

  // The loopback port the listener of an application port opened, 0 while
  // there is none (waits up to limitMs for one).
  uint16_t tcpPort(uint16_t applicationPort, int limitMs = testwait__patienceMs) const;
  // The loopback port whose clients become device connections.
  uint16_t devicePort() const { return devicePort_; }
  // Waits until the device port has accepted count clients in all.
  bool waitForDeviceClients(int count, int limitMs = testwait__patienceMs) const;

  // What either process received of sigNo, whole, in order (within the
  // keep limit).
  std::vector<SktBridgeBytes> received(uint32_t sigNo) const;
  bool waitFor(uint32_t sigNo, size_t count, int limitMs = testwait__patienceMs) const;
  void forget();

  // The next send is taken but answered with error 17; send-allowed (0x4904)
  // follows after delayMs.
  void saturateNextSend(int delayMs);
  // Where a line goes on each listener the bridge opens; before start.
  void setLog(std::function<void(const std::string&)> log);
  // The event handler takes requests and answers none.
  void setSilent(bool silent) { silent_ = silent; }

 private:
  struct StreamS;
  struct BsdS;
  struct DeviceS;
  // Opens the process name and passes it every signal and poll round until
  // the bridge stops.
  void serve(const char* name, void (SktBridgeC::*handle)(RuvoLibEndpoint*, void*, uint32_t),
             void (SktBridgeC::*poll)(RuvoLibEndpoint*));
  void handleEventHandlerSignal(RuvoLibEndpoint* me, void* signal, uint32_t size);
  void handleDataLinkSignal(RuvoLibEndpoint* me, void* signal, uint32_t size);
  void pollBsdSockets(RuvoLibEndpoint* me);
  void pollDevices(RuvoLibEndpoint* me);
  // Passes what the client sent as a data indication, addresses filled in
  // by the caller, and its close as a close indication; true when closed.
  static bool pollStream(RuvoLibEndpoint* me, StreamS& stream, int64_t now,
                         const std::function<void(SktBridgeBytes&)>& addresses);
  void keep(const void* signal, uint32_t size);
  void tell(const std::string& line) const;

  mutable std::mutex mutex_;
  std::map<uint32_t, std::deque<SktBridgeBytes>> got_;
  // The numbers of the kept signals in the order they came.
  std::deque<uint32_t> keptOrder_;
  size_t keptBytes_ = 0;
  std::map<uint16_t, uint16_t> tcpPorts_;
  std::map<uint64_t, std::unique_ptr<BsdS>> bsd_;
  std::vector<std::unique_ptr<DeviceS>> devices_;
  struct RegisteredS {
    uint32_t owner;
    uint32_t role;
    uint16_t port;
    bool listening;
  };
  std::map<uint64_t, RegisteredS> registry_;
  const SktBridgePortsS ports_;
  std::function<void(const std::string&)> log_;
  int deviceListener_ = -1;
  uint16_t devicePort_ = 0;
  uint64_t nextDevice_ = 0x0D000001;
  std::atomic<int> deviceClients_{0};
  std::atomic<int> saturateDelayMs_{-1};
  std::atomic<bool> silent_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<int> opened_{0};
  std::atomic<int> failed_{0};
  std::thread eventHandler_;
  std::thread dataLink_;
};
