#include "support/swimonBrol.h"

#include "ruvolibbuffer.h"
#include "testpeerschild.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

std::string readAll(const std::string& path)
{
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string bytes(std::initializer_list<int> values)
{
  std::string text;
  for (int value : values) text += static_cast<char>(value);
  return text;
}

}  // namespace

ExsimBytes swimontest__signal(uint32_t sigNo, size_t size)
{
  ExsimBytes signal(size, 0);
  memcpy(signal.data(), &sigNo, 4);
  return signal;
}

void swimontest__put32(ExsimBytes& bytes, size_t offset, uint32_t value) { memcpy(bytes.data() + offset, &value, 4); }

void swimontest__put16(ExsimBytes& bytes, size_t offset, uint16_t value) { memcpy(bytes.data() + offset, &value, 2); }

uint32_t swimontest__word(const ExsimBytes& bytes, size_t offset)
{
  uint32_t value = 0;
  if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
  return value;
}

std::string swimontest__format(uint32_t value)
{
  char text[9];
  snprintf(text, sizeof text, "%08x", value);
  return text;
}

size_t swimontest__count(const std::string& all, const std::string& text)
{
  size_t count = 0;
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++count;
  return count;
}

void SwiMonBrolTest::SetUp()
{
  char pattern[] = "/tmp/swimon.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a temporary root");
  root_ = pattern;
  std::filesystem::create_directories(root_ + "/proc/device-tree");
  std::ofstream(root_ + "/proc/device-tree/model") << "CN9130-DLQ8";
  const std::string localisation = root_ + "/home/orbalin/data/localisation/localisation_CH_1.txt";
  std::filesystem::create_directories(std::filesystem::path(localisation).parent_path());
  std::ofstream(localisation) << exsim__localisation;

  ASSERT_TRUE(server_.start()) << server_.output();
  ExchangeSimConfigS config;
  config.switchMonitor = false;
  config.monitorPeers = true;
  DspPeerDspS baseplate = dsppeer__baseplateDsp(0x7000);
  board(config, baseplate);
  exchange_.reset(new ExchangeSimC(config));
  const std::vector<PortTablePortS> ports = portTable();
  if (!ports.empty()) {
    ports_.reset(new PortTablePeerC(ports));
    exchange_->addRules("hdCmpMainProc", ports_->portRules());
    exchange_->addRules("hdCmpSwitchingProc", ports_->switchingRules());
  }
  dsps_.reset(new DspDriverPeerC({baseplate}));
  exchange_->addRules("hdCmpMainProc", dsps_->hardwareRules(!ports_));
  ASSERT_TRUE(exchange_->start());
  ASSERT_TRUE(dsps_->start());
  ASSERT_TRUE(bridge_.start());
  ASSERT_TRUE(acm_.start());
  const std::string binary =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../../brol/brol").string();
  pid_ = testpeers__runProgram(binary, testpeers__rootedEnvironment(root_), root_ + "/out");
  ASSERT_GT(pid_, 0);
  me_ = testpeers__open("ctl");
  ASSERT_NE(me_, nullptr);
  ASSERT_TRUE(startUp("crMonSwitchProc")) << readAll(root_ + "/out");
  monitor_ = spid("crMonSwitchProc");
  ASSERT_TRUE(startUp("crSwiContProc"));
  ASSERT_TRUE(startUp("crDspManProc"));
  ASSERT_NE(bridge_.tcpPort(1077, 10000), 0);
}

void SwiMonBrolTest::TearDown()
{
  if (pid_ > 0) testpeers__waitChild(pid_, 0);
  if (me_ != nullptr) ruvo__close(me_);
  if (dsps_) dsps_->stop();
  exchange_.reset();
  ports_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

bool SwiMonBrolTest::startUp(const char* process)
{
  const uint32_t to = spid(process);
  if (to == 0) return false;
  send(to, exsim__startUpSignal(2));
  return !receive(898).empty();
}

// A sanitized brol on a loaded machine takes seconds to register its processes.
uint32_t SwiMonBrolTest::spid(const char* process) { return testpeers__hunt(me_, process, 30000); }

void SwiMonBrolTest::send(uint32_t to, const ExsimBytes& signal)
{
  ASSERT_EQ(0, testpeers__send(me_, to, swimontest__word(signal, 0), static_cast<uint32_t>(signal.size()),
                               {signal.begin() + 4, signal.end()}));
}

ExsimBytes SwiMonBrolTest::receive(uint32_t sigNo, uint32_t limitMs)
{
  void* signal = testpeers__waitSignal(me_, sigNo, limitMs);
  if (signal == nullptr) return {};
  const uint32_t size = ruvo__sigsize(me_, &signal);
  ExsimBytes received(static_cast<uint8_t*>(signal), static_cast<uint8_t*>(signal) + size);
  testpeers__free(me_, signal);
  return received;
}

int SwiMonBrolTest::session()
{
  const uint16_t port = bridge_.tcpPort(1077);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (port == 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  readUntil(fd, bytes({255, 251, 3}));
  type(fd, bytes({255, 253, 1}));
  readUntil(fd, "Username: ");
  type(fd, "admin\r");
  readUntil(fd, "Password: ");
  type(fd, "secret\r");
  if (readUntil(fd, "Your choice, please: ").find("Your choice, please: ") == std::string::npos) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string SwiMonBrolTest::readUntil(int fd, const std::string& what, int limitMs)
{
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!what.empty() && text.find(what) != std::string::npos) break;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 20) != 1) continue;
    char buffer[8192];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

void SwiMonBrolTest::type(int fd, const std::string& text)
{
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::pair<std::string, int> SwiMonBrolTest::expect(const std::string& body)
{
  const std::string script = root_ + "/session.exp";
  std::ofstream(script) << "set timeout 15\n"
                        << "spawn telnet 127.0.0.1 " << bridge_.tcpPort(1077) << "\n"
                        << body;
  FILE* pipe = popen(("expect -f " + script + " 2>&1").c_str(), "r");
  std::string text;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  return {text, WEXITSTATUS(pclose(pipe))};
}

std::string SwiMonBrolTest::ramlog() const { return readAll(root_ + "/syslog"); }

size_t SwiMonBrolTest::reports(uint16_t code) const
{
  size_t count = 0;
  for (const ExchangeSimC::ReportS& report : exchange_->reports()) count += report.code == code ? 1 : 0;
  return count;
}
