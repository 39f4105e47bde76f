#include "dspboard.h"

#include "ruvolibbuffer.h"
#include "testpeerschild.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>


namespace {

std::string readAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace

DspBoardC::DspBoardC(std::vector<DspPeerDspS> dsps, ExchangeSimConfigS config)
    : dsps_(std::move(dsps)), config_(std::move(config)) {
  char pattern[] = "/tmp/dspboard.XXXXXX";
  root_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

DspBoardC::~DspBoardC() {
  if (pid_ > 0) testpeers__waitChild(pid_, 0);
  if (me_ != nullptr) ruvo__close(me_);
  dsps_.stop();
  exchange_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

bool DspBoardC::start(const std::string& binary) {
  if (!server_.start()) return false;
  exchange_.reset(new ExchangeSimC(config_));
  exchange_->addRules("hdCmpMainProc", dsps_.hardwareRules());
  if (!exchange_->start() || !dsps_.start()) return false;
  std::filesystem::create_directories(root_ + "/proc/device-tree");
  std::ofstream(root_ + "/proc/device-tree/model") << "CN9130-DLQ8";
  const std::string path = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / binary).string();
  pid_ = testpeers__runProgram(path, testpeers__rootedEnvironment(root_), root_ + "/out");
  if (pid_ <= 0) return false;
  me_ = testpeers__open("ctl");
  return me_ != nullptr && dsps_.waitFor([this] { return out().find("start threads now") != std::string::npos; });
}

int DspBoardC::stop(int limitMs) {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const int status = testpeers__waitChild(pid_, limitMs);
  pid_ = -1;
  return status;
}

// A sanitized program on a loaded machine takes seconds to register its processes.
uint32_t DspBoardC::spid(const char* process) { return testpeers__hunt(me_, process, 30000); }

ExsimBytes DspBoardC::startUp(const char* process, uint32_t limitMs) {
  const uint32_t to = spid(process);
  if (to == 0) return {};
  send(to, exsim__startUpSignal(2));
  return receive(898, limitMs);
}

void DspBoardC::send(uint32_t to, const ExsimBytes& bytes) {
  if (bytes.size() < 4) return;
  testpeers__send(me_, to, dsppeer__get<uint32_t>(bytes, 0), static_cast<uint32_t>(bytes.size()),
                  {bytes.begin() + 4, bytes.end()});
}

ExsimBytes DspBoardC::receive(uint32_t sigNo, uint32_t limitMs) {
  void* sig = testpeers__waitSignal(me_, sigNo, limitMs);
  if (sig == nullptr) return {};
  const uint32_t size = ruvo__sigsize(me_, &sig);
  ExsimBytes bytes(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + size);
  testpeers__free(me_, sig);
  return bytes;
}

std::string DspBoardC::out() const { return readAll(root_ + "/out"); }

std::string DspBoardC::ramlog() const { return readAll(root_ + "/syslog"); }

bool DspBoardC::waitForRamlog(const std::string& text, int limitMs) const {
  return dsps_.waitFor([&] { return ramlog().find(text) != std::string::npos; }, limitMs);
}
