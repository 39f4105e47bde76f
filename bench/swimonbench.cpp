// Trace records per second through brol's switch monitor with trace to file
// on: a writer program attached to the monitor writes records one at a time
// and the run ends when the monitor has acknowledged them all.
//
// Baseline, same run and writer: a sink process "crMonSwitchProc" that only
// frees each record and acknowledges every 21st. The ratio is the
// monitor's rate over the sink's; no "Data missing" may appear in the
// trace files.
//
// Run by hand, as root: swimonbench [records] (from the build directory's
// maintenance/swimon/monitor/, beside the test programs).

#include "support/swimonBrol.h"

#include "testpeerschild.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const uint32_t ackEvery = 21;

ExsimBytes take(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t limitMs)
{
  void* signal = testpeers__waitSignal(me, sigNo, limitMs);
  if (signal == nullptr) return {};
  ExsimBytes bytes(static_cast<uint8_t*>(signal), static_cast<uint8_t*>(signal) + ruvo__sigsize(me, &signal));
  testpeers__free(me, signal);
  return bytes;
}

void put(RuvoLibEndpoint* me, uint32_t to, uint32_t sigNo, uint32_t value)
{
  testpeers__send(me, to, sigNo, 8, {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
}

// The writer program under root, started by me; its process id, 0 when it
// did not start.
uint32_t startWriter(RuvoLibEndpoint* me, const std::string& root, pid_t& pid)
{
  const std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "swimonwriter").string();
  pid = testpeers__runProgram(binary, testpeers__rootedEnvironment(root), root + "/writer.out");
  const uint32_t writer = pid > 0 ? testpeers__hunt(me, "swimonWriterProc", 5000) : 0;
  if (writer == 0) return 0;
  const ExsimBytes startUp = exsim__startUpSignal(2);
  testpeers__send(me, writer, 897, static_cast<uint32_t>(startUp.size()), {startUp.begin() + 4, startUp.end()});
  return take(me, 898, 5000).empty() ? 0 : writer;
}

// Records per second: from the request until every acknowledgement due
// for the records and the attach has come; 0 when they did not.
double rate(RuvoLibEndpoint* me, uint32_t writer, uint32_t records)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the attach
  const uint32_t due = (records + 1) / ackEvery;
  const auto start = std::chrono::steady_clock::now();
  put(me, writer, 0x7E50, records);
  if (take(me, 0x7E51, 120000).empty()) return 0;
  for (;;) {
    put(me, writer, 0x7E52, 0);
    if (swimontest__word(take(me, 0x7E53, 5000), 4) >= due) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) return 0;
  }
  return records / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class MonitorC : public SwiMonBrolTest {
 public:
  void TestBody() override {}
  using SwiMonBrolTest::SetUp;
  using SwiMonBrolTest::TearDown;

  // Trace to file on (four files) from a session that then ends.
  bool traceToFile()
  {
    const int client = session();
    if (client < 0) return false;
    type(client, "nf\r");
    readUntil(client, "] : ");
    type(client, "4\r");
    readUntil(client, "Your choice, please: ");
    type(client, "a\r");
    const bool on = readUntil(client, "Tracing turned on.").find("Tracing turned on.") != std::string::npos;
    type(client, "0\r");
    readUntil(client, "Exiting the monitor.");
    close(client);
    return on;
  }

  double run(uint32_t records)
  {
    pid_t pid = -1;
    const uint32_t writer = startWriter(me_, root_, pid);
    const double result = writer == 0 ? 0 : rate(me_, writer, records);
    if (pid > 0) testpeers__waitChild(pid, 0);
    return result;
  }

  bool dataMissing() const
  {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(rooted("/home/orbalin/logs/swi"), ignored)) {
      std::ifstream file(entry.path());
      std::stringstream content;
      content << file.rdbuf();
      if (content.str().find("Data missing") != std::string::npos) return true;
    }
    return false;
  }
};

// The sink frees each record and acknowledges every 21st family-0x6E
// signal to its sender, the one writer.
double baseline(uint32_t records)
{
  TestPeerServerC server;
  ExchangeSimConfigS config;
  config.switchMonitor = false;
  ExchangeSimC exchange(config);
  uint32_t count = 0;
  std::vector<TestPeerRuleS> rules;
  for (uint32_t sigNo : {0x6E01u, 0x6E0Au, 0x6E16u})
    rules.push_back({sigNo, [&count](const uint8_t*, uint32_t) {
                       return ++count % ackEvery == 0 ? testpeers__bytes(0x6E15, {0, 0, 0, 0}) : std::vector<uint8_t>{};
                     }});
  TestPeerScriptC sink("crMonSwitchProc", rules);
  if (!server.start() || !exchange.start() || !sink.start()) return 0;
  RuvoLibEndpoint* me = testpeers__open("ctl");
  char pattern[] = "/tmp/swimonbench.XXXXXX";
  const std::string root = mkdtemp(pattern) != nullptr ? pattern : "";
  pid_t pid = -1;
  const uint32_t writer = me != nullptr && !root.empty() ? startWriter(me, root, pid) : 0;
  const double result = writer == 0 ? 0 : rate(me, writer, records);
  if (pid > 0) testpeers__waitChild(pid, 0);
  if (me != nullptr) ruvo__close(me);
  std::error_code ignored;
  if (!root.empty()) std::filesystem::remove_all(root, ignored);
  return result;
}

// The kernel library keeps the first kernel server a process opens, so the
// baseline's own server is reached from a child forked before any open.
double baselineInChild(uint32_t records)
{
  int result[2];
  if (pipe(result) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    const double rate = baseline(records);
    _exit(write(result[1], &rate, sizeof rate) == sizeof rate ? 0 : 1);
  }
  close(result[1]);
  double rate = 0;
  if (pid < 0 || read(result[0], &rate, sizeof rate) != sizeof rate) rate = 0;
  close(result[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return rate;
}

}  // namespace

int main(int argc, char** argv)
{
  const uint32_t records = argc > 1 ? std::max(ackEvery, static_cast<uint32_t>(atoi(argv[1]))) : 20000;
  const double sink = baselineInChild(records);
  double monitor = 0;
  bool missing = true;
  {
    MonitorC brol;
    brol.SetUp();
    if (!::testing::Test::HasFailure() && brol.traceToFile()) {
      monitor = brol.run(records);
      missing = brol.dataMissing();
    }
    brol.TearDown();
  }
  printf("%u records\nswitch monitor, trace to file on: %.0f records/s%s\nsink (baseline): %.0f records/s\n", records,
         monitor, missing ? " (Data missing in the trace files!)" : "", sink);
  if (monitor <= 0 || sink <= 0) return 1;
  printf("ratio %.2f (target at least 0.5)\n", monitor / sink);
  return 0;
}
