#include "support/sktTestSupport.h"

#include "DlMonTracer.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

void EchoSocketC::handleData(ArTypDataStruct*& data, DlTypAddressC const*) {
  received.append(reinterpret_cast<const char*>(data->getData()), data->dataLen);
  if (!echo) return;
  DlTypError error = DlTypErrorNone;
  send(data, error, nullptr);
}

void EchoSocketC::handleIncomingConnection(DlTypAddressC const*) { ++connections; }

void EchoSocketC::handleClose(DlTypError error) {
  ++closes;
  DlSktAsyncServerSocketC::handleClose(error);
}

void DlSktTest::SetUp() {
  OselLayerProcessTest::SetUp();
  osLibDeviceSynchFacadeInstallHooks();  // as the programs' main does
  ASSERT_TRUE(exchange_.start());
  ASSERT_TRUE(bridge_.start());
  dlMonTracerCreate();
}

bool DlSktTest::pumpUntil(const std::function<bool()>& done, int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllTmo(20);
    if (signal == nullptr) continue;
    // As a main loop: what the handler did not take is freed.
    DlSktAsyncSocketC::handleSig(signal);
    if (signal != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&signal);
  }
  return true;
}

uint16_t DlSktTest::listening(EchoSocketC& socket) {
  DlTypError error = DlTypErrorNone;
  EXPECT_TRUE(socket.open(error, nullptr));
  EXPECT_TRUE(socket.listen(error, nullptr));
  EXPECT_EQ(error, DlTypErrorNone);
  return bridge_.tcpPort(static_cast<unsigned short>(socket.getApplicationPort()));
}

int DlSktTest::connectClient(EchoSocketC& socket) {
  const int before = socket.connections;
  const int fd = skttest__connect(listening(socket));
  EXPECT_GE(fd, 0);
  EXPECT_TRUE(pumpUntil([&] { return socket.connections > before; }));
  return fd;
}

void DlSktTest::sendToSelf(const OselBytes& bytes) {
  void* signal = OsLibDeviceSynchFacadeC::allocSig(static_cast<unsigned>(bytes.size()), 0);
  memcpy(signal, bytes.data(), bytes.size());
  OsLibDeviceSynchFacadeC::send(&signal, OsLibDeviceSynchFacadeC::getCurrentPid());
}

size_t DlSktTest::reports(uint16_t code) const {
  size_t count = 0;
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) count += report.code == code ? 1 : 0;
  return count;
}

int skttest__connect(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (port == 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string skttest__read(int fd, size_t length, int limitMs) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (text.size() < length && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 20) != 1) continue;
    char buffer[8192];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

void skttest__write(int fd, const std::string& text) {
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

ArTypDataStruct* skttest__data(const std::string& text) { return arLibDataAllocBuf(text); }
