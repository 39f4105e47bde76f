#include "support/fenxTestSupport.h"

#include "testpeerschild.h"
#include "ruvolib.h"
#include "ruvolibbuffer.h"
#include "testwait.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

FenxBytes received(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t limitMs)
{
    void* sig = testpeers__waitSignal(me, sigNo, limitMs);
    if (sig == nullptr) return {};
    const uint32_t size = ruvo__sigsize(me, &sig);
    FenxBytes bytes(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + size);
    testpeers__free(me, sig);
    return bytes;
}

std::string fenxBinary()
{
    const char* dir = getenv("TEST_BINARY_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/fenx/fenx";
}

}  // namespace

uint32_t fenxtest__host(const FenxBytes& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
    return value;
}

int32_t fenxtest__net32(const FenxBytes& bytes, size_t offset)
{
    return static_cast<int32_t>(ntohl(fenxtest__host(bytes, offset)));
}

uint16_t fenxtest__net16(const FenxBytes& bytes, size_t offset)
{
    uint16_t value = 0;
    if (offset + 2 <= bytes.size()) memcpy(&value, bytes.data() + offset, 2);
    return ntohs(value);
}

std::string fenxtest__text(const FenxBytes& bytes, size_t offset, size_t width)
{
    if (offset >= bytes.size()) return "";
    const size_t available = std::min(width, bytes.size() - offset);
    const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
    return std::string(start, strnlen(start, available));
}

FenxBytes fenxtest__payload(size_t size, const std::map<size_t, FenxBytes>& at)
{
    FenxBytes payload(size - 4, 0);
    for (const auto& [offset, piece] : at) {
        for (size_t i = 0; i < piece.size() && offset - 4 + i < payload.size(); ++i) payload[offset - 4 + i] = piece[i];
    }
    return payload;
}

FenxBytes fenxtest__net32Bytes(int32_t value)
{
    const uint32_t raw = htonl(static_cast<uint32_t>(value));
    return FenxBytes(reinterpret_cast<const uint8_t*>(&raw), reinterpret_cast<const uint8_t*>(&raw) + 4);
}

FenxBytes fenxtest__textBytes(const std::string& text) { return FenxBytes(text.begin(), text.end()); }

int fenxtest__count(const std::string& haystack, const std::string& text)
{
    int count = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) ++count;
    return count;
}

bool fenxtest__eventually(const std::function<bool()>& check, int limitMs)
{
    return testwait__until(check, limitMs);
}

FenxPeerC::FenxPeerC(const std::string& name, const std::vector<uint32_t>& numbers)
    : state_(std::make_shared<StateS>()), script_(name, [&] {
          std::vector<TestPeerRuleS> rules;
          for (uint32_t sigNo : numbers) {
              rules.push_back({sigNo, [state = state_, sigNo](const uint8_t* signal, uint32_t size) {
                                   std::lock_guard<std::mutex> hold(state->mutex);
                                   state->got[sigNo].emplace_back(signal, signal + size);
                                   return FenxBytes{};
                               }});
          }
          return rules;
      }())
{
}

std::vector<FenxBytes> FenxPeerC::of(uint32_t sigNo) const
{
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->got[sigNo];
}

bool FenxPeerC::waitFor(uint32_t sigNo, size_t count, int limitMs) const
{
    return fenxtest__eventually([&] { return of(sigNo).size() >= count; }, limitMs);
}

FenxProgramC::FenxProgramC()
{
    char pattern[] = "/tmp/fenxt.XXXXXX";
    dir_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

FenxProgramC::~FenxProgramC()
{
    if (pid_ > 0) testpeers__waitChild(pid_, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

bool FenxProgramC::start(const std::string& daemonSocket)
{
    const std::string binary = fenxBinary();
    // The board as the layer expects it below OSEL_ROOT.
    std::filesystem::create_directories(dir_ + "/proc/device-tree");
    std::filesystem::create_directories(dir_ + "/home");
    std::ofstream(dir_ + "/proc/device-tree/model") << "CN9130-DLQ8";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (strncmp(*entry, "OSEL_DWUPCOM_SOCKET=", 20) != 0) environment.emplace_back(*entry);
    }
    environment.push_back("OSEL_ROOT=" + dir_);
    environment.push_back("OSEL_SYSLOG_FILE=" + dir_ + "/syslog");
    environment.push_back("OSEL_NO_RT=1");
    if (!daemonSocket.empty()) environment.push_back("OSEL_DWUPCOM_SOCKET=" + daemonSocket);
    pid_ = testpeers__runProgram(binary, environment, dir_ + "/out");
    return pid_ > 0 &&
           fenxtest__eventually([this] { return out().find("[OSEL] fenx start threads now") != std::string::npos; });
}

std::string FenxProgramC::out() const
{
    std::ifstream file(dir_ + "/out");
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool FenxProgramC::running() const { return pid_ > 0 && kill(pid_, 0) == 0; }

void FenxProgramC::signal(int sig) const
{
    if (pid_ > 0) kill(pid_, sig);
}

int FenxProgramC::wait(int limitMs)
{
    const int status = testpeers__waitChild(pid_, limitMs);
    pid_ = -1;
    return status;
}

void FenxTest::startAll(const FenxOptionsS& options)
{
    ASSERT_TRUE(server_.start()) << server_.output();
    ASSERT_TRUE(errors_.start());
    ASSERT_TRUE(systemManager_.start());
    std::string socket;
    if (options.daemon) {
        socket = program_.dir() + "/dwupcom.sock";
        daemon_ = std::make_unique<DwupcomDaemonC>(socket);
        daemon_->setLoginVersion(options.version);
        if (!options.answerLogin) daemon_->onRequest(3, nullptr);
        ASSERT_TRUE(daemon_->start());
    }
    ASSERT_TRUE(program_.start(socket)) << program_.out();
    me_ = testpeers__open("ctl");
    ASSERT_NE(me_, nullptr);
    fenx_ = testpeers__hunt(me_, "fenxContProc", testwait__patienceMs);
    ASSERT_NE(fenx_, 0u) << program_.out();
    if (options.daemon && options.answerLogin) {
        ASSERT_TRUE(waitConnected()) << program_.out();
    }
}

void FenxTest::TearDown()
{
    if (me_ != nullptr) ruvo__close(me_);
    if (daemon_) daemon_->stop();
}

void FenxTest::request(uint32_t sigNo, size_t size, const FenxBytes& payload)
{
    ASSERT_EQ(0, testpeers__send(me_, fenx_, sigNo, static_cast<uint32_t>(size), payload));
}

FenxBytes FenxTest::answer(uint32_t sigNo, uint32_t limitMs) { return received(me_, sigNo, limitMs); }

int FenxTest::connectionState()
{
    if (testpeers__send(me_, fenx_, 0xDF0B, 8) != 0) return -1;
    const FenxBytes state = answer(0xDF0C);
    return state.size() == 12 ? state[9] : -1;
}

bool FenxTest::waitConnected(bool connected, int limitMs)
{
    return fenxtest__eventually([&] { return connectionState() == (connected ? 1 : 0); }, limitMs);
}

size_t FenxTest::daemonRequests(uint32_t code)
{
    connectionState();
    // The library's write reaches the daemon's reader shortly after.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return daemon_->requests(code).size();
}

size_t FenxTest::reports(char severity, uint16_t code) const
{
    size_t count = 0;
    for (const FenxBytes& report : errors_.of(0x1101)) {
        uint16_t reported = 0;
        memcpy(&reported, report.data() + 12, 2);
        if (fenxtest__host(report, 8) == static_cast<uint32_t>(severity) && reported == code) ++count;
    }
    return count;
}

FenxRequesterC::FenxRequesterC(const std::string& name, uint32_t to, uint32_t sigNo, uint32_t answerNo,
                               uint32_t limitMs)
    : thread_([this, name, to, sigNo, answerNo, limitMs] {
          RuvoLibEndpoint* me = testpeers__open(name.c_str());
          if (me == nullptr) return;
          if (testpeers__send(me, to, sigNo, 8) == 0) answer_ = received(me, answerNo, limitMs);
          ruvo__close(me);
      })
{
}

FenxRequesterC::~FenxRequesterC()
{
    if (thread_.joinable()) thread_.join();
}

FenxBytes FenxRequesterC::result()
{
    if (thread_.joinable()) thread_.join();
    return answer_;
}
