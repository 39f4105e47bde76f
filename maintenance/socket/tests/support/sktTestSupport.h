#pragma once
// Sockets of the layer owned by this test's layer process, against a
// private kernel server, the socket bridge (the exchange's socket processes
// over loopback TCP) and the exchange simulator (error reports, watchdog,
// system manager). Signals reach the sockets when the test pumps them.

#include "support/oselLayerProcess.h"

#include "DlSktAsyncServerSocketC.h"

#include "ArTypData.h"
#include "exchangesim.h"
#include "sktbridge.h"
#include "testwait.h"

#include <atomic>
#include <functional>
#include <string>

// A stream server socket that echoes what it receives and counts events.
class EchoSocketC : public DlSktAsyncServerSocketC {
 public:
  explicit EchoSocketC(DlTypFamily family = DlTypFamilyInternet, DlTypSocketType type = DlTypSocketTypeStream,
                       unsigned short port = 1077)
      : DlSktAsyncServerSocketC(family, type, 0, DlTypApplicationPortC(port)) {}

  void handleData(ArTypDataStruct*& data, DlTypAddressC const*) override;
  void handleIncomingConnection(DlTypAddressC const* remote) override;
  void handleClose(DlTypError error) override;
  void handleSendAllowed(DlTypAddressC const*) override { ++sendAllowed; }

  bool echo = true;
  std::string received;
  int connections = 0;
  int closes = 0;
  int sendAllowed = 0;
};

class DlSktTest : public OselLayerProcessTest {
 protected:
  void SetUp() override;

  // Passes the signals that arrive to the socket layer until done().
  bool pumpUntil(const std::function<bool()>& done, int limitMs = testwait__patienceMs);
  // Opens and listens; the loopback port the bridge listens on for it.
  uint16_t listening(EchoSocketC& socket);
  // A connected client of socket (pumped until the socket has it).
  int connectClient(EchoSocketC& socket);
  // Signal bytes sent to this process, for the socket layer to receive.
  void sendToSelf(const OselBytes& bytes);
  // Error reports of a code so far.
  size_t reports(uint16_t code) const;

  ExchangeSimC exchange_;
  SktBridgeC bridge_;
};

// A listening socket on port 1079 of another process, played by a peer
// whose registration the bridge holds and which answers a local connection
// request to whoever asks: accepted (1), refused (0) or not at all (-1).
class DlSktOtherListener : public DlSktTest {
 public:
  DlSktOtherListener();

 protected:
  static constexpr uint64_t listenerHandle = 0x5EED0001;

  void SetUp() override;

  std::atomic<int> answer_{1};
  OselRecordingPeerC owner_;
};

// Signal bytes sent from this test's process.
void skttest__send(const OselBytes& bytes, unsigned to);
// A blocking loopback client; -1 on failure.
int skttest__connect(uint16_t port);
// Reads until length bytes came or the limit passed.
std::string skttest__read(int fd, size_t length, int limitMs = testwait__patienceMs);
void skttest__write(int fd, const std::string& text);
// A data buffer holding text.
ArTypDataStruct* skttest__data(const std::string& text);
