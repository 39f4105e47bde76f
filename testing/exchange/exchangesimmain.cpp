// The exchange around brol for run.sh: the peers of ExchangeSimC, a master
// node 0 of country "CH", two DSPs (the baseplate's, and one of module type
// 10 in slot 1 that the DSP manager loads before it registers), and the
// start-up controller, which sends 897 to brol's processes as soon as they
// exist. Runs until SIGINT or SIGTERM.

#include "dspdriverpeer.h"
#include "exchangesim.h"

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
  ExchangeSimC exchange;
  DspDriverPeerC dsps({dsppeer__baseplateDsp(0x7000), dsppeer__moduleDsp(0x7001, 1, 1)});
  exchange.addRules("hdCmpMainProc", dsps.hardwareRules());
  if (!exchange.start() || !dsps.start()) {
    fprintf(stderr, "exchangesimulator: the peers could not be opened\n");
    return 1;
  }
  RuvoLibEndpoint* controller = testpeers__open("maStartupCtrlProc");
  if (controller == nullptr) return 1;
  for (const char* name : {"crSwiContProc", "crDspManProc", "crAllMainProc", "crWplWavePlayerProc"}) {
    uint32_t spid = 0;
    while (spid == 0 && !stopRequested) spid = testpeers__hunt(controller, name, 1000);
    if (spid == 0) break;
    const ExsimBytes startUp = exsim__startUpSignal(2);
    testpeers__send(controller, spid, 897, static_cast<uint32_t>(startUp.size()), {startUp.begin() + 4, startUp.end()});
    printf("exchangesimulator: start-up signal sent to %s\n", name);
    fflush(stdout);
  }
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ruvo__close(controller);
  return 0;
}
