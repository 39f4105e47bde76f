#include "callstory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

using namespace callrecords;
using namespace callstory;

namespace {

const uint32_t loopback = 0x7F000001;
const unsigned talkMs = 2000;
const unsigned recordMs = 2000;

std::string port(uint16_t portRef, uint32_t channel)
{
  return std::to_string(portRef) + "/" + std::to_string(channel);
}

// A route between an IP end and its port on the media proxy, A-law in
// 20 ms frames. Routes count the channels of IP phones from 1: channel 0
// is 1 here.
RouteBytes route(uint16_t id, const RouteSideS& source, const RouteSideS& destination)
{
  RouteAnswerS answer;
  answer.routeId = id;
  answer.codec = 8;
  answer.frameLength = 20;
  answer.source = source;
  answer.destination = destination;
  return routemanager__answer(answer);
}

std::string flowText(const RtpCallC::FlowS& flow)
{
  return std::to_string(flow.sent) + " sent, " + std::to_string(flow.arrived) + " arrived, " +
         std::to_string(flow.unchanged) + " unchanged" +
         (flow.repeated > 0 ? ", " + std::to_string(flow.repeated) + " arrived again" : "") +
         (flow.holeOpeners > 0 ? " (and " + std::to_string(flow.holeOpeners) + " NAT hole openers of ralo)" : "");
}

// The size a WAV file's header gives its data, and whether the file holds
// that much: a file still being written has a header not yet completed.
bool completedWav(const std::string& path, uint32_t& dataBytes)
{
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const auto size = static_cast<uint64_t>(file.tellg());
  unsigned char header[8] = {};
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  const uint32_t riff = header[4] | header[5] << 8 | header[6] << 16 | uint32_t(header[7]) << 24;
  if (std::string(reinterpret_cast<char*>(header), 4) != "RIFF" || riff + 8 != size) return false;
  const uint32_t headerBytes = 58;
  dataBytes = size > headerBytes ? uint32_t(size - headerBytes) : 0;
  return dataBytes > 0;
}

}  // namespace

CallStoryC::CallStoryC(CallControlPeerC& peer, std::function<void(const std::string&)> say, std::string root)
    : peer_(peer), say_(std::move(say)), root_(std::move(root))
{
}

std::string CallStoryC::recordingFile() const
{
  return root_ + recordingBase + "_" + std::to_string(recordingNumber) + ".wav";
}

void CallStoryC::line(const std::string& text) { say_("round " + std::to_string(round_) + ": " + text); }

bool CallStoryC::step(const std::string& what, const CallBytes& request)
{
  uint32_t sigNo = 0;
  memcpy(&sigNo, request.data(), 4);
  char number[16];
  snprintf(number, sizeof number, "0x%04X", sigNo);
  const CallControlPeerC::OutcomeS outcome = peer_.request(request);
  line(what + " (" + number + "): brol " + outcome.text());
  if (!outcome.ok()) ok_ = false;
  return outcome.ok();
}

bool CallStoryC::isdnCall(uint32_t id)
{
  const uint16_t p = isdnPort;
  bool ok = step("call " + port(p, 1) + " to " + port(p, 2) + ", two-way",
                 command({createTwoWaySig, id, p, 1, p, 2, 0, 0}));
  ok = ok && step(port(p, 1) + " holds; " + port(p, 2) + " hears the hold tone",
                  command({holdSig, id, p, 1, 0, 0, 0, 0}));
  ok = ok && step(port(p, 1) + " retrieves", command({retrieveSig, id, 0, 0, 0, 0, 0, 0}));
  ok = ok && step(port(p, 3) + " added: a conference of three", command({addSig, id, p, 3, 0, 0, 0, 0}));
  ok = ok && step(port(p, 3) + " removed: two-way again", command({removeSig, id, p, 3, 0, 0, 0, 0}));
  return ok;
}

bool CallStoryC::recording()
{
  const uint16_t p = isdnPort;
  std::remove(recordingFile().c_str());
  if (!step("recording of " + port(p, 2) + " starts", startRecording(p, 2, 0, 1, recordingNumber, recordingBase)))
    return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(recordMs));
  if (!step("recording of " + port(p, 2) + " stops", stopRecording(p, 2))) return false;
  uint32_t dataBytes = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CallControlPeerC::patienceMs);
  while (!completedWav(recordingFile(), dataBytes) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (dataBytes == 0) {
    line("FAILED: no completed WAV file " + recordingFile());
    ok_ = false;
    return false;
  }
  line("WAV file written: " + recordingFile() + ", " + std::to_string(dataBytes) + " bytes of A-law (" +
       std::to_string(dataBytes / 8) + " ms)");
  return true;
}

void CallStoryC::routesFor(const RtpCallC& call)
{
  routes_->setReplies(phoneRoute, {{route(phoneRoute, {phonePort, 1, loopback, call.plainPartyPort(), 0, ""},
                                          {proxyPort, 1, loopback, call.plainProxyPort(), 0, ""})}});
  routes_->setReplies(sipRoute, {{route(sipRoute, {sipPort, 1, loopback, call.srtpPartyPort(), 0, call.rxCrypto()},
                                        {proxyPort, 2, loopback, call.srtpProxyPort(), 0, call.txCrypto()})}});
}

bool CallStoryC::ipCall(uint32_t id)
{
  const uint16_t phone = phonePort, sip = sipPort;
  // Parties of its own for every call: fresh keys, SSRCs and sequence.
  RtpCallC rtp;
  routesFor(rtp);
  bool ok = step("IP phone " + port(phone, 0) + " allocated", allocRequest(phone, 0, phoneType));
  ok = step("SIP subscriber " + port(sip, 0) + " allocated", allocRequest(sip, 0, sipType)) && ok;
  const size_t asked = routes_->queries().size();
  ok = ok && step("call " + port(phone, 0) + " to " + port(sip, 0) + " with routes " + std::to_string(phoneRoute) +
                      " and " + std::to_string(sipRoute) + ", two-way",
                  command({createTwoWaySig, id, phone, 0, sip, 0, phoneRoute, sipRoute}));
  if (ok) {
    line("route manager asked for " + std::to_string(routes_->queries().size() - asked) +
         " routes: the phone's media on proxy port " + port(proxyPort, 1) + " (UDP " +
         std::to_string(rtp.plainProxyPort()) + ", plain RTP), the subscriber's on " + port(proxyPort, 2) +
         " (UDP " + std::to_string(rtp.srtpProxyPort()) + ", SRTP)");
    RtpCallC::FlowS toSrtp, toPlain;
    rtp.talk(talkMs, toSrtp, toPlain);
    const bool flowed = toSrtp.ok() && toPlain.ok();
    line(std::string(flowed ? "" : "FAILED: ") + "RTP relayed by ralo: phone to subscriber (plain to SRTP) " +
         flowText(toSrtp) + "; subscriber to phone (SRTP to plain) " + flowText(toPlain));
    ok_ = ok_ && flowed;
    ok = flowed;
  }
  step("IP call deleted", command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
  step("IP phone " + port(phone, 0) + " freed", freeRequest(phone, 0));
  step("SIP subscriber " + port(sip, 0) + " freed", freeRequest(sip, 0));
  // brol made the proxy's objects for the routes; call control frees them.
  for (uint32_t channel = 1; channel <= 2; ++channel)
    step("media proxy " + port(proxyPort, channel) + " freed", freeRequest(proxyPort, channel));
  return ok;
}

bool CallStoryC::start()
{
  // Each IP call gives the routes of its parties.
  routes_ = std::make_unique<RouteManagerPeerC>(std::map<uint16_t, std::vector<RouteReplyS>>{});
  if (!routes_->start()) {
    say_("FAILED: the route manager mrNwkManProc could not be opened");
    return false;
  }
  const uint16_t firstPort = 1024, lastPort = 65535;
  CallBytes answer;
  const bool answered = peer_.ask("raloContProc", proxyEnable(firstPort, lastPort), proxyEnabledSig, answer);
  const bool enabled = answered && net32(answer, 8) == 0;
  say_(std::string(enabled ? "" : "FAILED: ") + "media proxy enabled for UDP ports " + std::to_string(firstPort) +
       " to " + std::to_string(lastPort) + " (0xE201 to raloContProc): " +
       (answered ? "ralo answered 0xE202 with status " + std::to_string(net32(answer, 8)) : "ralo did not answer"));
  return enabled;
}

bool CallStoryC::round(unsigned number)
{
  round_ = number;
  ok_ = true;
  StatisticsS before, after;
  if (!peer_.statistics(before)) {
    line("FAILED: brol does not answer the slot statistics");
    return false;
  }
  line("slot statistics: " + std::to_string(before.total) + " slots, " + std::to_string(before.allocations) +
       " taken so far, " + std::to_string(before.failed) + " refused, peak " + std::to_string(before.peak));
  const uint32_t id = 0x1000 + number * 0x10;
  bool allocated = true;
  for (uint32_t channel = 1; channel <= 3; ++channel)
    allocated = step("ISDN " + port(isdnPort, channel) + " allocated", allocRequest(isdnPort, channel, isdnType)) &&
                allocated;
  if (allocated && isdnCall(id)) recording();
  step("call deleted", command({deleteSig, id, 0, 0, 0, 0, 0, 0}));
  ipCall(id + 1);
  for (uint32_t channel = 1; channel <= 3; ++channel)
    step("ISDN " + port(isdnPort, channel) + " freed", freeRequest(isdnPort, channel));
  if (!peer_.statistics(after)) {
    line("FAILED: brol does not answer the slot statistics");
    return false;
  }
  // Allocations only grow; a slot kept by a round would show as a peak
  // that grows from one round to the next.
  const bool back = after.total == before.total && after.failed == before.failed &&
                    (peak_ == 0 || after.peak == peak_);
  peak_ = after.peak;
  line(std::string(back ? "" : "FAILED: ") + "slot statistics: " + std::to_string(after.total) + " slots, " +
       std::to_string(after.allocations - before.allocations) + " taken and given back this round, " +
       std::to_string(after.failed - before.failed) + " refused, peak " + std::to_string(after.peak) +
       (number > 1 ? " as in the round before" : ""));
  ok_ = ok_ && back;
  line(ok_ ? "every step succeeded" : "FAILED: a step failed (see above)");
  return ok_;
}
