#pragma once
// Telnet sessions against a private kernel server, the socket bridge (the
// exchange's socket processes over loopback TCP), the exchange simulator
// and a peer playing the access-control process. The test's own thread
// owns a limit-1 listener on application port 1077 and pumps its signals.

#include "support/oselLayerProcess.h"

#include "DlSkcLstNoForkC.h"
#include "MaMonitorC.h"

#include "acmpeer.h"
#include "exchangesim.h"
#include "sktbridge.h"
#include "testwait.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A small monitor: a two-screen menu tree ("Main", "Sub"), and the lines
// that reach interpretCmd kept. "cursor" and "row" send cursor positions.
class TestMonitorC : public MaMonitorC {
 public:
  TestMonitorC();
  ~TestMonitorC() override;
  MaMonScreenC* populateMenuStructure() const override;
  void interpretCmd(HeapStr& line) override;

  // The session alive now, or null.
  static TestMonitorC* current;
  // Every line interpreted, of any session.
  static std::vector<std::string> lines;
  // Sessions alive now.
  static int live;

  using DlSkcSrvC::_send;
  DlSktHandle socketHandle() const { return dlSktHandleOf(myServerSocketP); }
  // Asks the socket processes to close the connection after ms, as a
  // refused login does.
  void closeAfter(unsigned ms) const;
};

class TestListenerC : public DlSkcLstNoForkC {
 public:
  explicit TestListenerC(std::function<DlSkcSrvC*()> make, unsigned short port = DlTypApplicationPortSwitchMonitor);
  DlSkcSrvC* createServer() override;

 private:
  std::function<DlSkcSrvC*()> make_;
};

class TelnetTest : public OselLayerProcessTest {
 protected:
  explicit TelnetTest(ExchangeSimConfigS config = {}, SktBridgePortsS ports = {})
      : exchange_(config), bridge_(ports) {}
  void SetUp() override;
  void TearDown() override;
  // The session of each accepted connection.
  virtual DlSkcSrvC* createSession() { return new TestMonitorC(); }

  // Passes arriving signals to the listener until done() or the limit.
  bool pumpUntil(const std::function<bool()>& done, int limitMs = testwait__patienceMs);
  // Pumps while reading the client until its bytes contain what or the
  // connection ends (with an empty what, only its end); all bytes read so far.
  std::string readUntil(int fd, const std::string& what, int limitMs = testwait__patienceMs);
  // Pumps while reading count bytes of the client, within the limit.
  std::string readCount(int fd, size_t count, int limitMs = testwait__patienceMs);
  // A raw client on the loopback port of a listener; -1 when none.
  int connectClient(uint16_t applicationPort = 1077);
  // A client that answered the negotiation and sent user and password.
  int loggedInClient(const std::string& password = "secret", uint16_t applicationPort = 1077);
  // A second listener, on another application port, pumped as well.
  void openSecondListener(uint16_t applicationPort);
  void sendToSelf(const OselBytes& bytes);
  size_t reports(uint16_t code) const;
  // The 0x5A signals the pump saw, by number.
  size_t seen(uint32_t sigNo) const;

  ExchangeSimC exchange_;
  SktBridgeC bridge_;
  AcmPeerC acm_;
  std::unique_ptr<TestListenerC> listener_;
  std::unique_ptr<TestListenerC> second_;
  std::vector<uint32_t> seen_;
};

// The exchange of a satellite node.
ExchangeSimConfigS tlntest__satellite();

// Starts this program's "maSynProc" as the start-up controller would, its
// confirmation taken; false when it did not start.
bool tlntest__startMaSynProc();

// Bytes of a string with telnet commands: "\xff\xfd\x01" and so on.
std::string tlntest__bytes(std::initializer_list<int> bytes);
void tlntest__write(int fd, const std::string& bytes);
// The data lengths of the sends the socket processes received, in order.
std::vector<size_t> tlntest__sendLengths(const SktBridgeC& bridge);
