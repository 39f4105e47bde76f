#include "exchangesim.h"

#include "testwait.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

const uint32_t watchdogSupervise = 0x1C03;
const uint32_t watchdogSupervised = 0x1C04;
const uint32_t watchdogConfirm = 0x1C08;
const uint32_t errorReport = 0x1101;
const uint32_t smRequest = 0x9E03;
const uint32_t smReply = 0x9E04;
const uint32_t firstStartWarnTone = 0xBD07;
const uint32_t setWarnTone = 0xBD08;
const uint32_t h2mConfigSig = 0xB601;
const uint32_t hardwareCall = 0xDE00;
const uint32_t createMoh = 0xBD01;
const uint32_t destroyMoh = 0xBD02;
const uint32_t mohReply = 0xBD06;
const uint32_t nodeSubscribe = 0x0C11;
const uint32_t nodeAdded = 0x0C13;
const uint32_t isASystemBase = 0x6404;
const uint32_t generalCall = 0xD624;
const uint32_t mfToneChanged = 0xD704;
const uint32_t t38Event = 0x3114;
const uint32_t digitDecoded = 0x039B;
const uint32_t digitFromEvent = 0x039C;
const uint32_t raloReply = 0xE214;
const uint32_t dspMonResourceUpdate = 0x4722;
const uint32_t dspMonTraceLine = 0x472C;
const uint32_t dspMonResources = 0x4726;
const uint32_t dspMonRead = 0x4728;
const uint32_t dspMonWrite = 0x4729;
const uint32_t dspMonDectHomologation = 0x472E;
const uint32_t swimonCreate = 0xBD0B;
const uint32_t swimonGet = 0xBD0C;
const uint32_t swimonSet = 0xBD0D;
const uint32_t swimonReply = 0xBD0E;
const uint32_t hwioRequest = 0xDE00;
const size_t smSize = 52;
const size_t h2mSize = 176;
const size_t raloReplySize = 28;

void put32(ExsimBytes& bytes, size_t offset, uint32_t value) { memcpy(bytes.data() + offset, &value, 4); }
void putNet16(ExsimBytes& bytes, size_t offset, uint16_t value)
{
  const uint16_t net = htons(value);
  memcpy(bytes.data() + offset, &net, 2);
}
void putNet32(ExsimBytes& bytes, size_t offset, uint32_t value) { put32(bytes, offset, htonl(value)); }

ExsimBytes numbered(uint32_t sigNo, size_t size)
{
  ExsimBytes bytes(size, 0);
  put32(bytes, 0, sigNo);
  return bytes;
}

template <typename T>
T field(const ExsimBytes& bytes, size_t offset)
{
  T value{};
  if (offset + sizeof value <= bytes.size()) memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

ExsimBytes exsim__startUpSignal(uint32_t type)
{
  ExsimBytes bytes = numbered(897, 12);
  putNet32(bytes, 8, type);
  return bytes;
}

ExchangeSimC::ExchangeSimC(ExchangeSimConfigS config) : config_(std::move(config)) {}

ExchangeSimC::~ExchangeSimC() { stop(); }

TestPeerRuleS ExchangeSimC::keep(const std::string& peer, uint32_t sigNo,
                                 std::function<ExsimBytes(const ExsimBytes&)> answer)
{
  return {sigNo, [this, peer, sigNo, answer](const uint8_t* signal, uint32_t size) {
            ExsimBytes bytes(signal, signal + size);
            if (config_.keepReceived) {
              std::lock_guard<std::mutex> lock(mutex_);
              got_[peer][sigNo].push_back(bytes);
              gotAt_[peer][sigNo].push_back(std::chrono::steady_clock::now());
            }
            return answer ? answer(bytes) : ExsimBytes{};
          }};
}

ExsimBytes ExchangeSimC::smAnswer(const ExsimBytes& request) const
{
  if (config_.smSilent) return {};
  ExsimBytes reply = request;
  reply.resize(smSize, 0);
  put32(reply, 0, smReply);
  const uint32_t type = ntohl(field<uint32_t>(request, 8));
  switch (type) {
    case 4:  // port reference of an interface type
      putNet16(reply, 14, reply[19] == 13 ? config_.audioPlayerPortRef : 0);
      break;
    case 1: {  // port in service
      auto port = config_.ports.find(ntohs(field<uint16_t>(request, 14)));
      reply[44] = port != config_.ports.end() && port->second.inService ? 1 : 0;
      break;
    }
    case 3: {  // port reference of an absolute port number
      const uint16_t absolute = ntohs(field<uint16_t>(request, 16));
      putNet16(reply, 14, 0xFFFF);
      for (const auto& port : config_.ports)
        if (port.second.absolute == absolute) putNet16(reply, 14, port.first);
      break;
    }
    case 2: {  // absolute port number
      auto port = config_.ports.find(ntohs(field<uint16_t>(request, 14)));
      putNet16(reply, 16, port == config_.ports.end() ? 0xFFFF : port->second.absolute);
      break;
    }
    case 6: {  // interface type of a port
      auto port = config_.ports.find(ntohs(field<uint16_t>(request, 14)));
      reply[19] = port == config_.ports.end() ? 32 : port->second.type;
      break;
    }
    case 7: {  // node of a port
      auto port = config_.ports.find(ntohs(field<uint16_t>(request, 14)));
      putNet16(reply, 12, port == config_.ports.end() ? config_.localNode : port->second.node);
      break;
    }
    case 5:  // port reference of a virtual port number
      putNet16(reply, 14, 100 + reply[18]);
      break;
    case 8: putNet16(reply, 12, config_.localNode); break;
    case 10: reply[44] = config_.satellite ? 1 : 0; break;
    case 11: reply[44] = config_.satellite ? 0 : 1; break;
    case 12:
      reply[20] = config_.countryCode;
      memset(reply.data() + 46, 0, 6);
      memcpy(reply.data() + 46, config_.countryName.c_str(), std::min<size_t>(config_.countryName.size(), 5));
      break;
    default: break;
  }
  return reply;
}

ExsimBytes ExchangeSimC::h2mConfig() const
{
  if (config_.hardwareSilent) return {};
  ExsimBytes config = numbered(h2mConfigSig, h2mSize);
  config[8] = config_.h2mVersion;
  config[11] = 0;   // free
  config[12] = 1;   // single
  config[13] = 10;  // permanent
  config[14] = config_.h2mHighways;
  config[15] = 32;
  config[16] = 10;  // highway 0, slot 0 taken for good
  return config;
}

ExsimBytes ExchangeSimC::swimonAnswer(const ExsimBytes& request)
{
  if (config_.smSilent) return {};
  ExsimBytes reply = numbered(swimonReply, 20);
  std::lock_guard<std::mutex> lock(mutex_);
  if (field<uint32_t>(request, 0) == swimonSet && request.size() >= 20)
    swimonSettings_.assign(request.begin() + 9, request.begin() + 20);
  reply[8] = 1;
  memcpy(reply.data() + 9, swimonSettings_.data(), swimonSettings_.size());
  return reply;
}

void ExchangeSimC::addRules(const std::string& peer, std::vector<TestPeerRuleS> rules)
{
  auto& extra = extraRules_[peer];
  extra.insert(extra.end(), rules.begin(), rules.end());
}

bool ExchangeSimC::start()
{
  auto make = [this](const std::string& name, std::vector<TestPeerRuleS> rules) {
    const auto extra = extraRules_.find(name);
    if (extra != extraRules_.end()) rules.insert(rules.end(), extra->second.begin(), extra->second.end());
    peers_.emplace_back(new TestPeerScriptC(name, std::move(rules)));
  };
  make("smUtiWdogProc", {keep("smUtiWdogProc", watchdogSupervise,
                              [](const ExsimBytes&) {
                                ExsimBytes answer = numbered(watchdogSupervised, 12);
                                answer[8] = 1;
                                return answer;
                              }),
                         keep("smUtiWdogProc", watchdogConfirm)});
  make("maErrProc", {keep("maErrProc", errorReport)});
  auto swimon = [this](const ExsimBytes& r) { return swimonAnswer(r); };
  make("smSysServerProc", {keep("smSysServerProc", smRequest, [this](const ExsimBytes& r) { return smAnswer(r); }),
                           keep("smSysServerProc", firstStartWarnTone), keep("smSysServerProc", setWarnTone),
                           keep("smSysServerProc", swimonCreate, swimon), keep("smSysServerProc", swimonGet, swimon),
                           keep("smSysServerProc", swimonSet, swimon), keep("smSysServerProc", createMoh),
                           keep("smSysServerProc", destroyMoh, [](const ExsimBytes&) {
                             ExsimBytes answer = numbered(mohReply, 16);
                             answer[8] = 1;
                             return answer;
                           })});
  // Hardware calls are only kept: their answers belong to the DSP side.
  make("hdCmpMainProc", {keep("hdCmpMainProc", h2mConfigSig, [this](const ExsimBytes&) { return h2mConfig(); }),
                         keep("hdCmpMainProc", hardwareCall)});
  make("osLnhSupervisionProc", {keep("osLnhSupervisionProc", nodeSubscribe, [this](const ExsimBytes&) {
         if (config_.peerNode == 0xFFFF) return ExsimBytes{};
         ExsimBytes added = numbered(nodeAdded, config_.peerNodeName.size() + 21);
         memcpy(added.data() + 8, &config_.peerNode, 2);
         added[16] = config_.peerNodeActive ? 1 : 0;
         memcpy(added.data() + 17, config_.peerNodeName.c_str(), config_.peerNodeName.size());
         return added;
       })});
  make("d3Vx3Proc", {keep("d3Vx3Proc", isASystemBase, [this](const ExsimBytes& request) {
         ExsimBytes answer = request;
         answer.resize(16, 0);
         answer[15] = config_.systemBase ? 1 : 0;
         return answer;
       })});
  make("hdAnaProc", {keep("hdAnaProc", generalCall)});
  make("casaAllProc", {keep("casaAllProc", mfToneChanged)});
  if (config_.networkManager) make("mrNwkManProc", {keep("mrNwkManProc", t38Event)});
  make("xaNcpProc", {keep("xaNcpProc", digitDecoded), keep("xaNcpProc", digitFromEvent)});
  std::vector<TestPeerRuleS> ralo;
  for (uint32_t sigNo = 0xE201; sigNo <= 0xE217; ++sigNo) {
    const bool command = sigNo >= 0xE205 && sigNo <= 0xE20E;
    ralo.push_back(keep("raloContProc", sigNo, [this, command](const ExsimBytes&) {
      return command && !config_.mediaProxySilent ? numbered(raloReply, raloReplySize) : ExsimBytes{};
    }));
  }
  if (config_.mediaProxy) make("raloContProc", ralo);
  std::vector<TestPeerRuleS> dspMonitor;
  // Updates, trace lines and the answers of the maintenance requests.
  for (uint32_t sigNo : {dspMonResourceUpdate, dspMonTraceLine, dspMonResources, dspMonRead, dspMonWrite,
                         dspMonDectHomologation})
    dspMonitor.push_back(keep("crDspMonProc", sigNo));
  if (config_.dspMonitor) make("crDspMonProc", dspMonitor);
  if (config_.switchMonitor) {
    std::vector<TestPeerRuleS> monitor;
    for (uint32_t sigNo = 0x6E01; sigNo <= 0x6E17; ++sigNo) monitor.push_back(keep("crMonSwitchProc", sigNo));
    make("crMonSwitchProc", monitor);
  }
  if (config_.monitorPeers) {
    make("maLstProc", {keep("maLstProc", 0x2700), keep("maLstProc", 0x2701), keep("maLstProc", 0x2705)});
    std::vector<TestPeerRuleS> switching = {keep("hdCmpSwitchingProc", 0x6E0B)};
    // A port table that plays the device answers its hardware calls instead.
    if (extraRules_.count("hdCmpSwitchingProc") == 0) switching.push_back(keep("hdCmpSwitchingProc", hwioRequest));
    make("hdCmpSwitchingProc", switching);
    make("hdCmpQuovaProc", {keep("hdCmpQuovaProc", 0x6E0E), keep("hdCmpQuovaProc", 0x6E10)});
  }
  for (auto& peer : peers_) {
    if (!config_.keepReceived) peer->keepNothing();
    if (!peer->start()) {
      fprintf(stderr, "exchangesim: a peer could not be opened\n");
      return false;
    }
  }
  return true;
}

void ExchangeSimC::stop()
{
  for (auto& peer : peers_) peer->stop();
  peers_.clear();
}

std::vector<ExsimBytes> ExchangeSimC::received(const std::string& peer, uint32_t sigNo) const
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto byPeer = got_.find(peer);
  if (byPeer == got_.end()) return {};
  auto bySig = byPeer->second.find(sigNo);
  return bySig == byPeer->second.end() ? std::vector<ExsimBytes>{} : bySig->second;
}

std::vector<std::chrono::steady_clock::time_point> ExchangeSimC::receivedAt(const std::string& peer,
                                                                         uint32_t sigNo) const
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto byPeer = gotAt_.find(peer);
  if (byPeer == gotAt_.end()) return {};
  auto bySig = byPeer->second.find(sigNo);
  return bySig == byPeer->second.end() ? std::vector<std::chrono::steady_clock::time_point>{} : bySig->second;
}

bool ExchangeSimC::waitFor(const std::string& peer, uint32_t sigNo, size_t count, int limitMs) const
{
  return testwait__until([&] { return received(peer, sigNo).size() >= count; }, limitMs);
}

std::vector<ExchangeSimC::ReportS> ExchangeSimC::reports() const
{
  std::vector<ReportS> out;
  for (const ExsimBytes& report : received("maErrProc", errorReport))
    out.push_back({static_cast<char>(field<uint32_t>(report, 8)), field<uint16_t>(report, 12),
                   field<uint32_t>(report, 16), field<uint32_t>(report, 20), field<uint32_t>(report, 24)});
  return out;
}

std::vector<ExchangeSimC::ReportS> ExchangeSimC::reportsOf(uint16_t code) const
{
  std::vector<ReportS> out;
  for (const ReportS& report : reports())
    if (report.code == code) out.push_back(report);
  return out;
}

bool ExchangeSimC::waitForReport(uint16_t code, size_t count, int limitMs) const
{
  return testwait__until(
      [&] {
        size_t n = 0;
        for (const ReportS& report : reports()) n += report.code == code ? 1 : 0;
        return n >= count;
      },
      limitMs);
}

const char exsim__localisation[] =
    "[AnalogTrunkSettingsGeneral]\n"
    "ToneGenAttenuationEnum=4\n"
    "[AnalogSubscriberSettingsGeneral]\n"
    "V23FskSignal=true\n"
    "[DspSettings]\n"
    "DialToneDetParams=316 0 0\n"
    "CongToneDetParams=150 1100 1280 2430 1280 2430 0 0 0 0 3570 4430 3570 4430 8 0\n"
    "[CentralBellRingRhythms]\n"
    "RingInternalMs=1000 4000\n"
    "RingTrunkMs=330 330 330 4000\n"
    "[GeneratedToneRhythms]\n"
    "ToneDial=0 0 0 TONE3\n"
    "ToneDialCfuMwi=0 0 0 TONE3\n"
    "ToneRinging=0 2 1000 TONE3 4000 SILENCE\n"
    "ToneHandover=0 2 200 TONE6 500 SILENCE\n"
    "ToneBusy=0 2 500 TONE3 500 SILENCE\n"
    "ToneDissuasion=0 2 100 TONE3 100 SILENCE\n"
    "ToneNumberUnobtainable=0 2 200 TONE3 200 SILENCE\n"
    "ToneCongestion=0 2 200 TONE3 200 SILENCE\n"
    "TonePaging=0 4 1000 TONE3 1000 SILENCE 1000 TONE3 2000 SILENCE\n"
    "ToneFacility=0 5 200 TONE3 200 TONE6 200 TONE3 200 TONE6 1000 SILENCE\n"
    "ToneConference=0 2 500 TONE7 15000 SILENCE\n"
    "ToneIntrusion=0 2 200 TONE7 2000 SILENCE\n"
    "ToneCallWaiting=0 4 200 TONE5 200 SILENCE 200 TONE5 9000 SILENCE\n"
    "ToneHold=0 4 200 TONE3 200 SILENCE 200 TONE3 3400 SILENCE\n"
    "TonePark=0 4 200 TONE3 200 SILENCE 200 TONE3 3400 SILENCE\n"
    "ToneTrunkHold=0 0 0 SILENCE\n"
    "ToneLCR=0 0 0 TONE3\n"
    "ToneSingleBeep=0 0 0 TONE7\n"
    "ToneMultiBeep=0 2 100 TONE7 100 SILENCE\n"
    "ToneDialAnalogTrunk=0 0 0 TONE5\n";
