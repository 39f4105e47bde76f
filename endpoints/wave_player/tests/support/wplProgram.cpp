#include "support/wplProgram.h"

#include "support/oselTestProgram.h"
#include "testchild.h"
#include "testpeerschild.h"
#include "testwait.h"

#include "ruvolibbuffer.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

const uint32_t echoSig = 0x1C03;

std::string readText(const std::string& path)
{
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

WplBytes signalBytes(uint32_t sigNo, size_t size)
{
  WplBytes bytes(size, 0);
  memcpy(bytes.data(), &sigNo, 4);
  return bytes;
}

void putNet16(WplBytes& bytes, size_t offset, uint16_t value)
{
  const uint16_t net = htons(value);
  memcpy(bytes.data() + offset, &net, 2);
}

void putNet32(WplBytes& bytes, size_t offset, uint32_t value)
{
  const uint32_t net = htonl(value);
  memcpy(bytes.data() + offset, &net, 4);
}

template <typename T>
void putHost(WplBytes& bytes, size_t offset, T value)
{
  memcpy(bytes.data() + offset, &value, sizeof value);
}

void putLe(WplBytes& bytes, uint32_t value, size_t width)
{
  for (size_t i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void sendFrom(RuvoLibEndpoint* from, uint32_t to, const WplBytes& bytes)
{
  uint32_t sigNo;
  memcpy(&sigNo, bytes.data(), 4);
  ASSERT_EQ(0, testpeers__send(from, to, sigNo, static_cast<uint32_t>(bytes.size()), {bytes.begin() + 4, bytes.end()}));
}

WplBytes receiveAt(RuvoLibEndpoint* at, uint32_t sigNo, uint32_t limitMs)
{
  void* sig = testpeers__waitSignal(at, sigNo, limitMs);
  if (sig == nullptr) return {};
  const uint32_t size = ruvo__sigsize(at, &sig);
  WplBytes bytes(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + size);
  testpeers__free(at, sig);
  return bytes;
}

}  // namespace

uint16_t wpltest__net16(const WplBytes& bytes, size_t offset)
{
  uint16_t value = 0;
  if (offset + 2 <= bytes.size()) memcpy(&value, bytes.data() + offset, 2);
  return ntohs(value);
}

uint32_t wpltest__net32(const WplBytes& bytes, size_t offset)
{
  uint32_t value = 0;
  if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
  return ntohl(value);
}

uint32_t wpltest__le32(const WplBytes& bytes, size_t offset)
{
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) value |= uint32_t(bytes[offset + i]) << (8 * i);
  return value;
}

uint16_t wpltest__le16(const WplBytes& bytes, size_t offset)
{
  return static_cast<uint16_t>(wpltest__le32(bytes, offset) & 0xFFFF);
}

WplBytes wpltest__riff(const std::vector<std::pair<std::string, WplBytes>>& chunks)
{
  WplBytes body = {'W', 'A', 'V', 'E'};
  for (const auto& chunk : chunks) {
    body.insert(body.end(), chunk.first.begin(), chunk.first.end());
    putLe(body, static_cast<uint32_t>(chunk.second.size()), 4);
    body.insert(body.end(), chunk.second.begin(), chunk.second.end());
    if (chunk.second.size() % 2 != 0) body.push_back(0);
  }
  WplBytes file = {'R', 'I', 'F', 'F'};
  putLe(file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

WplBytes wpltest__fmt(uint16_t tag, uint16_t channels, uint32_t rate, size_t size)
{
  WplBytes body;
  putLe(body, tag, 2);
  putLe(body, channels, 2);
  putLe(body, rate, 4);
  putLe(body, rate * channels, 4);
  putLe(body, channels, 2);
  putLe(body, 8, 2);
  body.resize(size, 0);
  return body;
}

WplBytes wpltest__audio(size_t size, uint8_t seed)
{
  WplBytes audio(size);
  for (size_t i = 0; i < size; ++i) audio[i] = static_cast<uint8_t>(seed * 31 + i * 7 + (i >> 8));
  return audio;
}

bool wpltest__haveSox() { return system("command -v sox >/dev/null && command -v soxi >/dev/null") == 0; }

void WavePlayerTest::SetUp()
{
  char pattern[] = "/tmp/wplt.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  for (const char* directory : {"/home/orbalin/voice", "/home/orbalin/logs/swi", "/run/scramb", "/home/orbalin/other"})
    std::filesystem::create_directories(path(directory));
  writeFile("/proc/device-tree/model", {'C', 'N', '9', '1', '3', '0', '-', 'D', 'L', 'Q', '8'});
  ASSERT_TRUE(server_.start()) << server_.output();
  exchange_.reset(new ExchangeSimC());
  ASSERT_TRUE(exchange_->start());

  const std::string binary =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wplayertestprogram").string();
  std::vector<std::string> settings = {"OSEL_NO_RT=1", "OSEL_ROOT=" + root_, "OSEL_SYSLOG_FILE=" + root_ + "/syslog"};
  for (const std::string& extra : extraEnvironment()) settings.push_back(extra);
  const std::string outPath = root_ + "/out";
  TestChildSpawnS how;
  how.outPath = outPath;
  pid_ = testchild__spawn({binary}, testchild__environment(settings), how);
  ASSERT_GT(pid_, 0);
  const auto started = [&] { return readText(outPath).find("start threads now") != std::string::npos; };
  ASSERT_TRUE(oseltest__eventually(started, testwait__patienceMs)) << readText(outPath);
  ctl_ = testpeers__open("ctl");
  ASSERT_NE(ctl_, nullptr);
  wpl_ = testpeers__hunt(ctl_, "crWplWavePlayerProc", testwait__patienceMs);
  ASSERT_NE(wpl_, 0u);
  facadeUser_ = testpeers__hunt(ctl_, "wplFacadeUser", testwait__patienceMs);
  ASSERT_NE(facadeUser_, 0u);
  sendFrom(ctl_, wpl_, exsim__startUpSignal(2));
  ASSERT_FALSE(receiveAt(ctl_, 898, testwait__patienceMs).empty()) << "the start-up handshake";
}

void WavePlayerTest::TearDown()
{
  if (ctl_ != nullptr) ruvo__close(ctl_);
  if (pid_ > 0) testpeers__waitChild(pid_, 0);
  exchange_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void WavePlayerTest::writeFile(const std::string& productPath, const WplBytes& bytes) const
{
  std::filesystem::create_directories(std::filesystem::path(path(productPath)).parent_path());
  std::ofstream file(path(productPath), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

WplBytes WavePlayerTest::readFile(const std::string& productPath) const
{
  const std::string text = readText(path(productPath));
  return WplBytes(text.begin(), text.end());
}

bool WavePlayerTest::exists(const std::string& productPath) const
{
  return std::filesystem::exists(std::filesystem::symlink_status(path(productPath)));
}

std::string WavePlayerTest::run(const std::string& command) const
{
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

void WavePlayerTest::sendList(uint16_t portRef, uint16_t channel, bool loop, uint16_t count, const WplBytes& list,
                              size_t extraBytes, int listLengthDelta)
{
  WplBytes bytes = signalBytes(0x3C00, 18 + list.size() + extraBytes);
  putNet16(bytes, 8, portRef);
  putNet16(bytes, 10, channel);
  bytes[12] = loop ? 1 : 0;
  putNet16(bytes, 14, count);
  putNet16(bytes, 16, static_cast<uint16_t>(static_cast<int>(list.size()) + listLengthDelta));
  std::copy(list.begin(), list.end(), bytes.begin() + 18);
  sendFrom(ctl_, wpl_, bytes);
}

void WavePlayerTest::play(uint16_t portRef, uint16_t channel, bool loop, const std::vector<std::string>& names)
{
  WplBytes list;
  for (const std::string& name : names) {
    list.insert(list.end(), name.begin(), name.end());
    list.push_back(0);
  }
  sendList(portRef, channel, loop, static_cast<uint16_t>(names.size()), list, 2);
}

void WavePlayerTest::record(uint16_t portRef, uint16_t channel, uint32_t codec, const std::string& name)
{
  WplBytes bytes = signalBytes(0x3C01, 20 + name.size() + 1);
  putNet16(bytes, 8, portRef);
  putNet16(bytes, 10, channel);
  putNet32(bytes, 12, codec);
  putNet16(bytes, 16, static_cast<uint16_t>(name.size() + 1));
  std::copy(name.begin(), name.end(), bytes.begin() + 18);
  sendFrom(ctl_, wpl_, bytes);
}

void WavePlayerTest::sendAddressed(uint32_t sigNo, uint16_t portRef, uint16_t channel)
{
  WplBytes bytes = signalBytes(sigNo, 12);
  putNet16(bytes, 8, portRef);
  putNet16(bytes, 10, channel);
  sendFrom(ctl_, wpl_, bytes);
}

void WavePlayerTest::stop(uint16_t portRef, uint16_t channel) { sendAddressed(0x3C02, portRef, channel); }

void WavePlayerTest::callRecording(uint16_t portRef, uint16_t channel, uint8_t minutes, bool overlap, bool numbered,
                                   uint16_t firstNumber, uint32_t reference, const std::string& base)
{
  WplBytes bytes = signalBytes(0x3C07, 32 + base.size() + 1);
  putNet16(bytes, 8, portRef);
  putNet16(bytes, 10, channel);
  putNet32(bytes, 12, 1);
  bytes[16] = minutes;
  bytes[17] = overlap ? 1 : 0;
  bytes[18] = numbered ? 1 : 0;
  putNet16(bytes, 20, firstNumber);
  putNet32(bytes, 24, reference);
  std::copy(base.begin(), base.end(), bytes.begin() + 28);
  sendFrom(ctl_, wpl_, bytes);
}

void WavePlayerTest::dataRequest(uint16_t portRef, uint16_t channel, uint16_t value16, uint64_t value64)
{
  WplBytes bytes = signalBytes(0x4716, 24);
  putNet16(bytes, 8, portRef);
  putNet16(bytes, 10, channel);
  putHost(bytes, 14, value16);
  putHost(bytes, 16, value64);
  sendFrom(ctl_, wpl_, bytes);
}

WplBytes WavePlayerTest::block(uint32_t limitMs) { return receiveAt(ctl_, 0x4714, limitMs); }

WplBytes WavePlayerTest::playOut(uint16_t portRef, uint16_t channel, size_t bytes, size_t* blocks)
{
  WplBytes audio;
  size_t count = 0;
  while (audio.size() < bytes) {
    dataRequest(portRef, channel);
    const WplBytes answer = block();
    if (answer.size() < 40) break;
    uint32_t length;
    memcpy(&length, answer.data() + 32, 4);
    EXPECT_EQ(answer.size(), 40u + length);
    EXPECT_LE(length, 16384u);
    audio.insert(audio.end(), answer.begin() + 36, answer.begin() + 36 + length);
    ++count;
  }
  if (blocks != nullptr) *blocks = count;
  return audio;
}

void WavePlayerTest::sendData(uint16_t portRef, uint16_t channel, const WplBytes& data, bool last, int lengthDelta)
{
  WplBytes bytes = signalBytes(last ? 0x4715 : 0x4714, 40 + data.size());
  putHost<uint16_t>(bytes, 24, portRef);
  putHost<uint16_t>(bytes, 26, channel);
  putHost<uint32_t>(bytes, 32, static_cast<uint32_t>(static_cast<int>(data.size()) + lengthDelta));
  std::copy(data.begin(), data.end(), bytes.begin() + 36);
  sendFrom(ctl_, wpl_, bytes);
}

void WavePlayerTest::played(uint16_t portRef, uint16_t channel) { sendAddressed(0x4717, portRef, channel); }

WplBytes WavePlayerTest::atSwitching(uint32_t sigNo, uint32_t limitMs) { return receiveAt(ctl_, sigNo, limitMs); }

WplBytes WavePlayerTest::atRequester(uint32_t sigNo, uint32_t limitMs) { return receiveAt(ctl_, sigNo, limitMs); }

void WavePlayerTest::settle()
{
  sendFrom(ctl_, wpl_, signalBytes(echoSig, 8));
  ASSERT_FALSE(receiveAt(ctl_, echoSig, testwait__patienceMs).empty());
}

std::vector<WplBytes> WavePlayerTest::requesterNotes(uint32_t limitMs)
{
  settle();
  std::vector<WplBytes> notes;
  const uint32_t filter[] = {2, 0x3C08, 0x3C09};
  for (;;) {
    void* sig = nullptr;
    ruvo__receive_w_tmo(ctl_, &sig, notes.empty() ? limitMs : 200, filter);
    if (sig == nullptr) return notes;
    const uint32_t size = ruvo__sigsize(ctl_, &sig);
    notes.emplace_back(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + size);
    testpeers__free(ctl_, sig);
  }
}

std::vector<ExchangeSimC::ReportS> WavePlayerTest::reports(uint16_t code) const
{
  std::vector<ExchangeSimC::ReportS> found;
  for (const auto& report : exchange_->reports())
    if (report.code == code) found.push_back(report);
  return found;
}

std::string WavePlayerTest::out() const { return readText(root_ + "/out"); }

void WavePlayerTest::stopProgram()
{
  kill(pid_, SIGTERM);
  EXPECT_NE(testpeers__waitChild(pid_, 15000), -1) << "the program ends on SIGTERM";
  pid_ = -1;
}
