#include "support/brolProgram.h"

#include "callrecords.h"

#include "ruvolibbuffer.h"
#include "testwait.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

std::string readAll(const std::string& path)
{
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << content;
}

}  // namespace

bool broltest__eventually(const std::function<bool()>& check, int limitMs)
{
  return testwait__until(check, limitMs);
}

// The record helpers are call control's.
ExsimBytes broltest__signal(uint32_t sigNo, size_t size) { return callrecords::signal(sigNo, size); }

void broltest__put32(ExsimBytes& bytes, size_t offset, uint32_t value) { callrecords::put32(bytes, offset, value); }

void broltest__putNet16(ExsimBytes& bytes, size_t offset, uint16_t value)
{
  callrecords::putNet16(bytes, offset, value);
}

void broltest__putNet32(ExsimBytes& bytes, size_t offset, uint32_t value)
{
  callrecords::putNet32(bytes, offset, value);
}

uint32_t broltest__word(const ExsimBytes& bytes, size_t offset)
{
  uint32_t value = 0;
  if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
  return value;
}

uint32_t broltest__net32(const ExsimBytes& bytes, size_t offset) { return callrecords::net32(bytes, offset); }

uint16_t broltest__net16(const ExsimBytes& bytes, size_t offset) { return callrecords::net16(bytes, offset); }

BrolChildC::BrolChildC()
{
  char pattern[] = "/tmp/brolsw.XXXXXX";
  // The destructor removes the root, so never fall back to a shared folder.
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a temporary root");
  root_ = pattern;
  writeFile(root_ + "/proc/device-tree/model", "CN9130-DLQ8");
  writeLocalisation(ExchangeSimConfigS().countryName, exsim__localisation);
}

BrolChildC::~BrolChildC()
{
  if (pid_ > 0) testpeers__waitChild(pid_, 0);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void BrolChildC::writeLocalisation(const std::string& country, const std::string& content) const
{
  writeFile(root_ + "/home/orbalin/data/localisation/localisation_" + country + "_1.txt", content);
}

bool BrolChildC::start(const std::string& program)
{
  const std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / program).string();
  pid_ = testpeers__runProgram(binary, testpeers__rootedEnvironment(root_), root_ + "/out");
  return pid_ > 0 && waitForOutput("start threads now");
}

void BrolChildC::signal(int sig) const { kill(pid_, sig); }

int BrolChildC::wait(int limitMs)
{
  const int status = testpeers__waitChild(pid_, limitMs);
  pid_ = -1;
  return status;
}

std::string BrolChildC::out() const { return readAll(root_ + "/out"); }

std::string BrolChildC::ramlog() const { return readAll(root_ + "/syslog"); }

bool BrolChildC::waitForOutput(const std::string& text, int limitMs) const
{
  return broltest__eventually([&] { return out().find(text) != std::string::npos; }, limitMs);
}

void BrolProgramTest::SetUp()
{
  ASSERT_TRUE(server_.start()) << server_.output();
  exchange_.reset(new ExchangeSimC(exchange()));
  const std::vector<PortTablePortS> ports = portTable();
  if (!ports.empty()) {
    ports_.reset(new PortTablePeerC(ports));
    exchange_->addRules("hdCmpMainProc", ports_->portRules());
  }
  if (withDspManager()) {
    dsps_.reset(new DspDriverPeerC({baseplate()}));
    exchange_->addRules("hdCmpMainProc", dsps_->hardwareRules(!ports_));
  }
  ASSERT_TRUE(exchange_->start());
  if (ports_) {
    ASSERT_TRUE(ports_->startSwitching());
  }
  if (dsps_) {
    ASSERT_TRUE(dsps_->start());
  }
  prepare(program_);
  ASSERT_TRUE(program_.start(program()))
      << program_.out();
  me_ = testpeers__open("ctl");
  ASSERT_NE(me_, nullptr);
  swi_ = testpeers__hunt(me_, "crSwiContProc", testwait__patienceMs);
  aux_ = testpeers__hunt(me_, "crAllMainProc", testwait__patienceMs);
  dsp_ = testpeers__hunt(me_, "crDspManProc", testwait__patienceMs);
  ASSERT_NE(swi_, 0u);
  ASSERT_NE(aux_, 0u);
  ASSERT_NE(dsp_, 0u);
  settings_ = withDspManager() ? testpeers__hunt(me_, "brolTestCtlProc", testwait__patienceMs) : dsp_;
  ASSERT_NE(settings_, 0u);
}

void BrolProgramTest::TearDown()
{
  if (me_ != nullptr) ruvo__close(me_);
  if (dsps_) dsps_->stop();
  // The exchange's port driver answers from the port table until it stops:
  // a late hardware call of the program must not find the table gone.
  exchange_.reset();
  ports_.reset();
}

ExsimBytes BrolProgramTest::startUp(uint32_t proc, uint32_t type, uint32_t limitMs)
{
  const ExsimBytes startUp = exsim__startUpSignal(type);
  send(proc, startUp);
  return receive(898, limitMs);
}

void BrolProgramTest::startBoth()
{
  ASSERT_FALSE(startUp(swi_).empty());
  ASSERT_FALSE(startUp(aux_).empty());
  ASSERT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1)) << "the prelude ran to its step 8";
  if (!dsps_) return;
  ASSERT_FALSE(startUp(dsp_).empty());
  // The tone bank's set-ups close the DSP's start.
  ASSERT_TRUE(dsps_->waitFor([this] {
    size_t setUps = 0;
    for (const DspPeerCommandS& command : dsps_->commandsOf(0)) setUps += command.opcode() == 0x3F ? 1 : 0;
    return setUps >= 19;
  }));
}

void BrolProgramTest::send(uint32_t to, const ExsimBytes& bytes)
{
  ASSERT_EQ(0, testpeers__send(me_, to, broltest__word(bytes, 0), static_cast<uint32_t>(bytes.size()),
                               {bytes.begin() + 4, bytes.end()}));
}

ExsimBytes BrolProgramTest::receive(uint32_t sigNo, uint32_t limitMs)
{
  void* sig = testpeers__waitSignal(me_, sigNo, limitMs);
  if (sig == nullptr) return {};
  const uint32_t size = ruvo__sigsize(me_, &sig);
  ExsimBytes bytes(static_cast<uint8_t*>(sig), static_cast<uint8_t*>(sig) + size);
  testpeers__free(me_, sig);
  return bytes;
}

bool BrolProgramTest::silent(uint32_t sigNo, uint32_t limitMs) { return receive(sigNo, limitMs).empty(); }

void BrolProgramTest::dspMode(uint32_t action, brolTest::DspModeEnu mode)
{
  ExsimBytes bytes = broltest__signal(brolTest::dspModeSig, 12);
  broltest__put32(bytes, 4, action);
  broltest__put32(bytes, 8, mode);
  send(dsp_, bytes);
}

void BrolProgramTest::fakeAce(const std::string& line)
{
  ExsimBytes bytes = broltest__signal(brolTest::fakeAceSig, 4 + line.size() + 1);
  std::copy(line.begin(), line.end(), bytes.begin() + 4);
  send(settings_, bytes);
  ASSERT_TRUE(program_.waitForOutput("fakeace " + line + " taken"));
}

uint32_t BrolProgramTest::ctlAsSeenByBrol()
{
  const uint32_t unknownFamily = 0x5001;
  const uint16_t unexpectedCode = 12;
  const size_t before = exchange_->reports().size();
  send(swi_, broltest__signal(unknownFamily, 8));
  // Other reports (a DSP's shortages at its start) may come in between.
  uint32_t sender = 0;
  broltest__eventually([&] {
    const std::vector<ExchangeSimC::ReportS> all = exchange_->reports();
    for (size_t i = before; i < all.size() && sender == 0; ++i)
      if (all[i].code == unexpectedCode && all[i].p1 == unknownFamily) sender = all[i].p2;
    return sender != 0;
  });
  return sender;
}

std::vector<ExchangeSimC::ReportS> BrolProgramTest::reports() const
{
  std::vector<ExchangeSimC::ReportS> kept;
  for (const auto& report : exchange_->reports())
    if (!(report.severity == 'W' && report.code == 20332)) kept.push_back(report);
  return kept;
}

std::vector<std::string> BrolProgramTest::dspLines() const
{
  std::vector<std::string> lines;
  std::stringstream out(program_.out());
  std::string line;
  while (std::getline(out, line))
    if (line.rfind("dsp action=", 0) == 0) lines.push_back(line);
  return lines;
}

void BrolProgramTest::loadDspFunctions(const std::vector<std::pair<unsigned, uint8_t>>& functions, uint8_t voipMode)
{
  const size_t functionCountsAt = 57, voipModeAt = 69;
  const size_t registrations = dsps_->eventsOf("register").size();
  ExsimBytes load = broltest__signal(0x470A, 144);
  for (const auto& function : functions) load[functionCountsAt + function.first] = function.second;
  load[voipModeAt] = voipMode;
  send(dsp_, load);
  ASSERT_TRUE(dsps_->waitFor([&] { return dsps_->eventsOf("register").size() > registrations; }));
  // The DSP's functions (the tone bank's too) are set up anew: done once
  // its commands have come and then stop.
  const size_t atRegistration = dsps_->commands().size();
  ASSERT_TRUE(broltest__eventually(
      [&] {
        const size_t before = dsps_->commands().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return before > atRegistration && dsps_->commands().size() == before;
      },
      10000));
}
