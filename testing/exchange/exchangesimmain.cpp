// The exchange around brol for run.sh: the peers of ExchangeSimC and the IP
// endpoints' control processes (ipmediapeers.h), a master
// node 0 of country "CH", two DSPs (the baseplate's, and one of module type
// 10 in slot 1 that the DSP manager loads before it registers), and the
// start-up controller, which sends 897 to brol's processes as soon as they
// exist and again when a restarted brol registers them anew, and the socket
// processes, whose listener of application port N
// opens 127.0.0.1:N plus EXSIM_SKT_PORT_OFFSET (default 0). Runs until
// SIGINT or SIGTERM.

#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "ipmediapeers.h"
#include "porttablepeer.h"
#include "sktbridge.h"
#include "startupcontroller.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::atomic<bool> stopRequested{false};

void onStop(int) { stopRequested = true; }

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

// The ports that call control (testing/callcontrol) calls with: an ISDN
// port with port hardware on the board's switching device, three of its
// channels on slots of their own; the IP phones' and SIP subscribers'
// virtual ports and a port of the media proxy.
const uint16_t isdnPort = 10;
const std::pair<uint16_t, uint8_t> ipPorts[] = {{107, 17}, {108, 20}, {60, 31}};

PortTablePortS isdnHardware()
{
  PortTablePortS isdn{isdnPort, 5, 3, 14, 0x5100, 0x9000, 0, {}};
  for (uint8_t channel = 1; channel <= 3; ++channel)
    isdn.channels[channel] = {1, uint8_t(3 + channel), 2, uint8_t(39 + channel)};
  return isdn;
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
  // brol runs its own DSP monitor and switch monitor, and ralo runs beside
  // it.
  ExchangeSimConfigS config;
  config.dspMonitor = false;
  config.switchMonitor = false;
  config.monitorPeers = true;
  config.mediaProxy = false;
  const PortTablePortS isdn = isdnHardware();
  config.ports[isdn.portRef] = {isdn.interfaceType, 0, isdn.absolute};
  for (const auto& port : ipPorts) config.ports[port.first] = {port.second, 0};
  // Call control plays the route manager that routes its IP calls.
  config.networkManager = false;
  ExchangeSimC exchange(config);
  PortTablePeerC portTable({isdn});
  exchange.addRules("hdCmpMainProc", portTable.portRules());
  exchange.addRules("hdCmpSwitchingProc", portTable.switchingRules());
  // The baseplate's DSP has call recorders, whose recordings it feeds with
  // a tone.
  DspPeerDspS baseplate = dsppeer__baseplateDsp(0x7000);
  baseplate.counts[80] = 2;
  DspDriverPeerC dsps({baseplate, dsppeer__moduleDsp(0x7001, 1, 1)});
  dsps.setLoadAnswer(0, true);
  dsps.setRecorderFeed(true);
  exchange.addRules("hdCmpMainProc", dsps.hardwareRules(false));
  IpMediaPeersC ipControl;
  if (!exchange.start() || !dsps.start() || !sockets.start() || !ipControl.start()) {
    fprintf(stderr, "exchangesimulator: the peers could not be opened\n");
    return 1;
  }
  say("socket processes isSktEventHandlerProc and dlPrcProc run");
  StartupControllerC controller({"crSwiContProc", "crDspManProc", "crMonSwitchProc", "crAllMainProc",
                                 "crWplWavePlayerProc", "crDspMonProc"},
                                say);
  if (!controller.run(stopRequested)) return 1;
  return 0;
}
