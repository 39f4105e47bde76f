// The exchange around brol for run.sh: the peers of ExchangeSimC, a master
// node 0 of country "CH", two DSPs (the baseplate's, and one of module type
// 10 in slot 1 that the DSP manager loads before it registers), and the
// start-up controller, which sends 897 to brol's processes as soon as they
// exist, and the socket processes, whose listener of application port N
// opens 127.0.0.1:N plus EXSIM_SKT_PORT_OFFSET (default 0). Runs until
// SIGINT or SIGTERM.

#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "sktbridge.h"

#include "ruvolib.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

volatile sig_atomic_t stopRequested = 0;

void onStop(int) { stopRequested = 1; }

void say(const std::string& line)
{
  printf("exchangesimulator: %s\n", line.c_str());
  fflush(stdout);
}

// The loopback ports of the socket processes' listeners; false on a setting
// that is no number of -65535 to 65535.
bool socketPorts(SktBridgePortsS& ports)
{
  ports.listenOffset = 0;
  const char* text = getenv("EXSIM_SKT_PORT_OFFSET");
  if (text == nullptr) return true;
  char* end = nullptr;
  const long offset = strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || offset < -65535 || offset > 65535) return false;
  ports.listenOffset = static_cast<int>(offset);
  return true;
}

// The country's localisation file under OSEL_ROOT, unless one is there.
void provideLocalisation()
{
  const char* root = getenv("OSEL_ROOT");
  if (root == nullptr) return;
  const std::filesystem::path path = std::filesystem::path(root) / "home/orbalin/data/localisation" /
                                     ("localisation_" + ExchangeSimConfigS().countryName + "_1.txt");
  if (std::filesystem::exists(path)) return;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << exsim__localisation;
}

}  // namespace

int main()
{
  struct sigaction action {};
  action.sa_handler = onStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  provideLocalisation();
  SktBridgePortsS ports;
  if (!socketPorts(ports)) {
    fprintf(stderr, "exchangesimulator: EXSIM_SKT_PORT_OFFSET is no port offset\n");
    return 1;
  }
  SktBridgeC sockets(ports);
  sockets.setLog(say);
  // brol runs its own DSP monitor and switch monitor.
  ExchangeSimConfigS config;
  config.dspMonitor = false;
  config.switchMonitor = false;
  config.monitorPeers = true;
  ExchangeSimC exchange(config);
  DspDriverPeerC dsps({dsppeer__baseplateDsp(0x7000), dsppeer__moduleDsp(0x7001, 1, 1)});
  dsps.setLoadAnswer(0, true);
  exchange.addRules("hdCmpMainProc", dsps.hardwareRules());
  if (!exchange.start() || !dsps.start() || !sockets.start()) {
    fprintf(stderr, "exchangesimulator: the peers could not be opened\n");
    return 1;
  }
  say("socket processes isSktEventHandlerProc and dlPrcProc run");
  RuvoLibEndpoint* controller = testpeers__open("maStartupCtrlProc");
  if (controller == nullptr) return 1;
  for (const char* name :
       {"crSwiContProc", "crDspManProc", "crMonSwitchProc", "crAllMainProc", "crWplWavePlayerProc", "crDspMonProc"}) {
    uint32_t spid = 0;
    while (spid == 0 && !stopRequested) spid = testpeers__hunt(controller, name, 1000);
    if (spid == 0) break;
    const ExsimBytes startUp = exsim__startUpSignal(2);
    testpeers__send(controller, spid, 897, static_cast<uint32_t>(startUp.size()), {startUp.begin() + 4, startUp.end()});
    say(std::string("start-up signal sent to ") + name);
  }
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ruvo__close(controller);
  return 0;
}
