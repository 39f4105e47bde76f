#pragma once
// The exchange's processes around brol, each a test peer that keeps what it
// receives and answers as the real one would: start-up controller,
// watchdog, error process, system manager and database (music-on-hold
// entries), hardware main process (its remote calls kept), node
// supervision, media proxy, switch monitor, analog port driver, the
// receiver of MF tone changes "casaAllProc", the network manager
// "mrNwkManProc", which keeps the T.38 events, call control "xaNcpProc",
// which keeps the digit reports 0x039B and 0x039C, the list process
// "maLstProc" and the switching-device and Quova drivers. The system
// manager keeps the switch monitor's settings (0xBD0B to 0xBD0E).

#include "testpeersprocess.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using ExsimBytes = std::vector<uint8_t>;

struct ExchangeSimConfigS {
  // H2M configuration 0xB601: version, highway count, or no answer at all.
  uint8_t h2mVersion = 1;
  uint8_t h2mHighways = 5;
  bool hardwareSilent = false;
  // System manager: the local node and its role; silent: no answers.
  uint16_t localNode = 0;
  bool satellite = false;
  bool smSilent = false;
  uint8_t countryCode = 1;
  std::string countryName = "CH";
  uint16_t audioPlayerPortRef = 0x0077;
  // Media proxy: answers 0xE205 to 0xE20E with 0xE214 unless silent; off
  // where the real ralo runs.
  bool mediaProxySilent = false;
  bool mediaProxy = true;
  // The system manager's port table: interface type and node of each port
  // reference. A port not listed has type 32 (undefined) and the local node.
  // Virtual port number n (7 IP phones, 8 SIP subscribers) is port
  // reference 100 + n.
  struct PortS {
    uint8_t type;
    uint16_t node;
    uint16_t absolute = 0xFFFF;  // the port driver's number; none
    bool inService = false;
  };
  std::map<uint16_t, PortS> ports;
  // The VX3 process "d3Vx3Proc" answers 0x6404: Fladix ports are on a
  // system base or not.
  bool systemBase = false;
  // A peer node that node supervision reports (0x0C13) when the switching
  // process subscribes; node 0xFFFF: none.
  uint16_t peerNode = 0xFFFF;
  std::string peerNodeName;
  bool peerNodeActive = true;
  // The network manager "mrNwkManProc" is played; off where a test plays
  // the route manager under that name.
  bool networkManager = true;
  // The DSP monitor "crDspMonProc" is played; off where the program runs its
  // own.
  bool dspMonitor = true;
  // A stand-in "crMonSwitchProc" that keeps the trace records; off where
  // brol's own switch monitor runs.
  bool switchMonitor = true;
  // The list process "maLstProc" and the switching-device and Quova
  // drivers that brol's switch monitor talks to; off where a test plays
  // one of them.
  bool monitorPeers = false;
  // What the peers receive is kept for the test to read; off for a run of
  // millions of signals, whose memory must not grow.
  bool keepReceived = true;
};

class ExchangeSimC {
 public:
  explicit ExchangeSimC(ExchangeSimConfigS config = {});
  ~ExchangeSimC();
  ExchangeSimC(const ExchangeSimC&) = delete;
  ExchangeSimC& operator=(const ExchangeSimC&) = delete;

  // More rules for one of the peers (its own rules come first); before
  // start.
  void addRules(const std::string& peer, std::vector<TestPeerRuleS> rules);
  // Opens every peer; false when one could not be opened.
  bool start();
  void stop();

  // What peer received of sigNo, whole, in order.
  std::vector<ExsimBytes> received(const std::string& peer, uint32_t sigNo) const;
  // The waits' defaults are patience for what must come on a loaded machine.
  bool waitFor(const std::string& peer, uint32_t sigNo, size_t count, int limitMs = 30000) const;
  // When peer received each of them, in the same order.
  std::vector<std::chrono::steady_clock::time_point> receivedAt(const std::string& peer, uint32_t sigNo) const;
  // The error reports received: severity letter, code, three parameters.
  struct ReportS {
    char severity;
    uint16_t code;
    uint32_t p1, p2, p3;
  };
  std::vector<ReportS> reports() const;
  std::vector<ReportS> reportsOf(uint16_t code) const;
  bool waitForReport(uint16_t code, size_t count = 1, int limitMs = 30000) const;

 private:
  TestPeerRuleS keep(const std::string& peer, uint32_t sigNo,
                     std::function<ExsimBytes(const ExsimBytes&)> answer = nullptr);
  ExsimBytes smAnswer(const ExsimBytes& request) const;
  ExsimBytes h2mConfig() const;
  ExsimBytes swimonAnswer(const ExsimBytes& request);

  ExchangeSimConfigS config_;
  mutable std::mutex mutex_;
  std::map<std::string, std::map<uint32_t, std::vector<ExsimBytes>>> got_;
  std::map<std::string, std::map<uint32_t, std::vector<std::chrono::steady_clock::time_point>>> gotAt_;
  std::map<std::string, std::vector<TestPeerRuleS>> extraRules_;
  std::vector<std::unique_ptr<TestPeerScriptC>> peers_;
  // The switch monitor's stored settings: number of trace files, ten levels.
  ExsimBytes swimonSettings_ = ExsimBytes(11, 0);
};

// The start-up signal 897 with its type, 12 bytes.
ExsimBytes exsim__startUpSignal(uint32_t type);

// A localisation file of the simulated country, every key brol reads set to
// its built-in value.
extern const char exsim__localisation[];
