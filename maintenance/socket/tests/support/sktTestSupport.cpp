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

void DlSktTest::sendToSelf(const OselBytes& bytes) { skttest__send(bytes, OsLibDeviceSynchFacadeC::getCurrentPid()); }

size_t DlSktTest::reports(uint16_t code) const {
  size_t count = 0;
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) count += report.code == code ? 1 : 0;
  return count;
}

namespace {

template <typename T>
void put(OselBytes& bytes, size_t at, T value) {
  memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

DlSktOtherListener::DlSktOtherListener()
    : owner_("sktListenerOwner", {{0x4908, [this](const OselBytes&) {
                                     OselBytes answer;
                                     if (answer_ < 0) return answer;
                                     answer.resize(12, 0);
                                     put(answer, 0, 0x4909u);
                                     answer[8] = static_cast<uint8_t>(answer_.load());
                                     return answer;
                                   }}}) {}

void DlSktOtherListener::SetUp() {
  DlSktTest::SetUp();
  ASSERT_TRUE(owner_.start());
  const unsigned owner = OsLibDeviceSynchFacadeC::huntWithTmo("sktListenerOwner", 2000);
  const unsigned dataLink = OsLibDeviceSynchFacadeC::huntWithTmo("dlPrcProc", 2000);
  ASSERT_NE(owner, 0u);
  ASSERT_NE(dataLink, 0u);
  OselBytes add(40, 0);
  put(add, 0, 0x490Au);
  put(add, 8, listenerHandle);
  put(add, 16, htonl(owner));
  put(add, 20, htonl(DlTypSktRoleServer));
  put(add, 24, htonl(DlTypSocketTypeStream));
  put(add, 28, htonl(DlTypFamilyInternet));
  put(add, 32, htons(1079));
  skttest__send(add, dataLink);
  OselBytes listening(24, 0);
  put(listening, 0, 0x4913u);
  put(listening, 8, listenerHandle);
  listening[16] = 1;
  skttest__send(listening, dataLink);
  SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(5000, 0x4914);
  ASSERT_NE(answer, nullptr);
  OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

void skttest__send(const OselBytes& bytes, unsigned to) {
  void* signal = OsLibDeviceSynchFacadeC::allocSig(static_cast<unsigned>(bytes.size()), 0);
  memcpy(signal, bytes.data(), bytes.size());
  OsLibDeviceSynchFacadeC::send(&signal, to);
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
