#include "support/telnetTestSupport.h"

#include "MaMonScreenC.h"
#include "MaSynProcC.h"

#include "DlMonTracer.h"
#include "DlSktAsyncServerSocketC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

class SubScreenC : public MaMonScreenC {
 public:
  explicit SubScreenC(MaMonScreenC* main) : MaMonScreenC("Sub"), main_(main) {}
  void show(MaMonitorC& session) override { session.printLn("SUB MENU"); }
  MaMonScreenC* interpret(HeapStr const& line, HeapStr& reply) override {
    if (!line.isEmpty() && line[0] == 'b') return main_;
    reply = "sub?";
    return this;
  }

 private:
  MaMonScreenC* main_;
};

class MainScreenC : public MaMonScreenC {
 public:
  MainScreenC() : MaMonScreenC("Main"), sub_(this) {}
  void show(MaMonitorC& session) override { session.printLn("MAIN MENU"); }
  MaMonScreenC* interpret(HeapStr const& line, HeapStr& reply) override {
    if (!line.isEmpty() && line[0] == 's') return &sub_;
    if (!line.isEmpty() && line[0] == 'x') return nullptr;
    reply = "main?";
    return this;
  }

 private:
  SubScreenC sub_;
};

}  // namespace

TestMonitorC* TestMonitorC::current = nullptr;
std::vector<std::string> TestMonitorC::lines;
int TestMonitorC::live = 0;

TestMonitorC::TestMonitorC() : MaMonitorC(PasswordMaintenance, true, "Password: ") {
  current = this;
  ++live;
}

TestMonitorC::~TestMonitorC() {
  if (current == this) current = nullptr;
  --live;
}

MaMonScreenC* TestMonitorC::populateMenuStructure() const { return new MainScreenC(); }

void TestMonitorC::interpretCmd(HeapStr& line) {
  lines.emplace_back(line.cstr());
  if (line == "cursor\r") {
    setCursorPos(1, 1);
    return;
  }
  if (line == "row\r") {
    setCursorPos(105, 7);
    return;
  }
  MaMonitorC::interpretCmd(line);
}

void TestMonitorC::closeAfter(unsigned ms) const {
  if (auto* server = dynamic_cast<DlSktAsyncServerSocketC*>(myServerSocketP)) server->closeConnectionAfterTimeout(ms);
}

TestListenerC::TestListenerC(std::function<DlSkcSrvC*()> make, unsigned short port)
    : DlSkcLstNoForkC(DlTypApplicationPortC(port), 1, DlTypFamilyInternet, DlTypSocketTypeStream, 0),
      make_(std::move(make)) {}

DlSkcSrvC* TestListenerC::createServer() { return make_(); }

void TelnetTest::SetUp() {
  OselLayerProcessTest::SetUp();
  osLibDeviceSynchFacadeInstallHooks();  // as the programs' main does
  ASSERT_TRUE(exchange_.start());
  ASSERT_TRUE(bridge_.start());
  ASSERT_TRUE(acm_.start());
  dlMonTracerCreate();
  TestMonitorC::lines.clear();
  listener_ = std::make_unique<TestListenerC>([this] { return createSession(); });
}

void TelnetTest::TearDown() {
  second_.reset();
  listener_.reset();
  OselLayerProcessTest::TearDown();
}

bool TelnetTest::pumpUntil(const std::function<bool()>& done, int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllTmo(20);
    if (signal == nullptr) continue;
    if ((signal->sigNo >> 8) == 0x5A) seen_.push_back(signal->sigNo);
    // As a monitor process's main loop: what the listener left is freed.
    const bool session = (signal->sigNo >> 8) == 0x5A;
    if (!listener_->handleSig(signal) && session && second_ != nullptr && signal != nullptr)
      second_->handleSig(signal);
    if (signal != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&signal);
  }
  return true;
}

std::string TelnetTest::readUntil(int fd, const std::string& what, int limitMs) {
  std::string text;
  pumpUntil(
      [&] {
        pollfd ready{fd, POLLIN, 0};
        while (poll(&ready, 1, 0) == 1) {
          char buffer[8192];
          const ssize_t n = read(fd, buffer, sizeof buffer);
          if (n <= 0) return true;
          text.append(buffer, static_cast<size_t>(n));
        }
        return !what.empty() && text.find(what) != std::string::npos;
      },
      limitMs);
  return text;
}

std::string TelnetTest::readCount(int fd, size_t count, int limitMs) {
  std::string text;
  pumpUntil(
      [&] {
        pollfd ready{fd, POLLIN, 0};
        while (text.size() < count && poll(&ready, 1, 0) == 1) {
          char buffer[65536];
          const ssize_t n = read(fd, buffer, sizeof buffer);
          if (n <= 0) return true;
          text.append(buffer, static_cast<size_t>(n));
        }
        return text.size() >= count;
      },
      limitMs);
  return text;
}

void TelnetTest::openSecondListener(uint16_t applicationPort) {
  second_ = std::make_unique<TestListenerC>([this] { return createSession(); }, applicationPort);
}

int TelnetTest::connectClient(uint16_t applicationPort) {
  const uint16_t port = bridge_.tcpPort(applicationPort);
  if (port == 0) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int TelnetTest::loggedInClient(const std::string& password, uint16_t applicationPort) {
  const int fd = connectClient(applicationPort);
  EXPECT_GE(fd, 0);
  EXPECT_NE(readUntil(fd, tlntest__bytes({255, 251, 3})), "");
  tlntest__write(fd, tlntest__bytes({255, 253, 1}));
  EXPECT_NE(readUntil(fd, "Username: ").find("Username: "), std::string::npos);
  tlntest__write(fd, "admin\r");
  EXPECT_NE(readUntil(fd, "Password: ").find("Password: "), std::string::npos);
  tlntest__write(fd, password + "\r");
  return fd;
}

void TelnetTest::sendToSelf(const OselBytes& bytes) {
  void* signal = OsLibDeviceSynchFacadeC::allocSig(static_cast<unsigned>(bytes.size()), 0);
  memcpy(signal, bytes.data(), bytes.size());
  OsLibDeviceSynchFacadeC::send(&signal, OsLibDeviceSynchFacadeC::getCurrentPid());
}

size_t TelnetTest::reports(uint16_t code) const {
  size_t count = 0;
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) count += report.code == code ? 1 : 0;
  return count;
}

size_t TelnetTest::seen(uint32_t sigNo) const {
  size_t count = 0;
  for (uint32_t number : seen_) count += number == sigNo ? 1 : 0;
  return count;
}

ExchangeSimConfigS tlntest__satellite() {
  ExchangeSimConfigS config;
  config.satellite = true;
  return config;
}

bool tlntest__startMaSynProc() {
  const unsigned process = OsLibDeviceSynchFacadeC::createProcess(OS_PRI_PROC, MaSynProcC::MaSynProcName, maSynProc,
                                                                  0x8000, 5, 0, 0, nullptr, 0, 0);
  if (process == 0) return false;
  auto* start = static_cast<ModTaskInitSignalRec*>(
      OsLibDeviceSynchFacadeC::allocSigClear(sizeof(ModTaskInitSignalRec), ArSigModTaskInit));
  start->startupType = ArLibStartupFirst;
  OsLibDeviceSynchFacadeC::send(&start, process);
  SigRec* confirmed = OsLibDeviceSynchFacadeC::receiveSigTmo(5000, ArSigModTaskInitConfirm);
  if (confirmed == nullptr) return false;
  OsLibDeviceSynchFacadeC::freeBuf(&confirmed);
  return true;
}

std::string tlntest__bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

void tlntest__write(int fd, const std::string& bytes) {
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::vector<size_t> tlntest__sendLengths(const SktBridgeC& bridge) {
  std::vector<size_t> lengths;
  for (const SktBridgeBytes& send : bridge.received(0x4B08)) lengths.push_back(oseltest__field<uint16_t>(send, 68));
  return lengths;
}
