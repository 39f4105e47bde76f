#include "rtpcall.h"

#include "ArLibRandom.h"
#include "testwait.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <utility>

namespace {

const unsigned frameMs = 20;
const size_t frameBytes = 160;

// A-law samples of a 400 Hz tone: something to hear and to compare.
std::vector<unsigned char> voice(unsigned sequence)
{
  std::vector<unsigned char> samples(frameBytes);
  for (size_t i = 0; i < frameBytes; ++i)
    samples[i] = static_cast<unsigned char>(0x55 ^ (std::sin((sequence * frameBytes + i) * 0.314) > 0 ? 0x80 : 0));
  return samples;
}

uint16_t sequenceOf(const std::vector<unsigned char>& packet) { return uint16_t(packet[2] << 8 | packet[3]); }

// One way of the call: a party's stream to its proxy port and the far
// party, with the SRTP side's context where the way has one.
struct WayS {
  const UdpPartyC& from;
  uint16_t to;
  const UdpPartyC& at;
  uint32_t ssrc;
  uint16_t sequence;
  unsigned voiceOffset;
  SrtpPeerC* protect;
  SrtpPeerC* unprotect;
  RtpCallC::FlowS& flow;
  // The SSRC and sequence number of every packet that arrived.
  std::set<std::pair<uint32_t, uint16_t>> arrivedIds = {};
};

uint32_t ssrcOf(const std::vector<unsigned char>& packet)
{
  return uint32_t(packet[8]) << 24 | uint32_t(packet[9]) << 16 | uint32_t(packet[10]) << 8 | packet[11];
}

// Notes a packet that arrived at the way's party; one that came before is
// repeated.
void noteArrival(WayS& way, const std::vector<unsigned char>& packet)
{
  if (packet.size() >= 12 && !way.arrivedIds.insert({ssrcOf(packet), sequenceOf(packet)}).second)
    ++way.flow.repeated;
}

// The packet of the sequence number at the way's party; ralo's NAT openings
// and late packets sent before it are passed over. Empty when none came
// within limitMs.
std::vector<unsigned char> arrival(WayS& way, uint16_t sequence, int limitMs = testwait__patienceMs)
{
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    const long left = long(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    std::vector<unsigned char> got = way.at.receive(int(std::max(left, 0L)));
    if (got.empty()) return got;
    if (udpparty__natOpening(got)) {
      ++way.flow.holeOpeners;
      continue;
    }
    noteArrival(way, got);
    if (got.size() < 12 || int16_t(sequenceOf(got) - sequence) >= 0) return got;
  }
}

// Sends the way's voice of the frame; false when it did not arrive. The
// first frame goes again, each time as a new packet, until one arrives, as
// a phone's stream keeps sending: a relay set up a moment ago may not watch
// its socket yet.
bool carry(WayS& way, unsigned frame)
{
  std::vector<std::vector<unsigned char>> sent;
  const auto next = [&](unsigned) {
    sent.push_back(srtpPeerRtpPacket(way.ssrc, way.sequence++, frame * frameBytes, voice(frame + way.voiceOffset), 8));
    std::vector<unsigned char> wire = sent.back();
    if (way.protect != nullptr) way.protect->protect(wire);
    return wire;
  };
  std::vector<unsigned char> got;
  if (frame == 1) {
    got = udpparty__relay(way.from, way.to, way.at, next, nullptr, &way.flow.holeOpeners);
    noteArrival(way, got);
  } else {
    way.from.sendTo(way.to, next(0));
    got = arrival(way, sequenceOf(sent.back()));
  }
  ++way.flow.sent;
  if (got.empty()) return false;
  ++way.flow.arrived;
  if ((way.unprotect == nullptr || way.unprotect->unprotect(got) == 0) &&
      std::find(sent.begin(), sent.end(), got) != sent.end())
    ++way.flow.unchanged;
  return true;
}

// Random bytes from the source the product draws its keys from.
template <typename T>
T drawn()
{
  T value;
  if (!arLibRandom(reinterpret_cast<unsigned char*>(&value), sizeof value)) {
    fprintf(stderr, "rtpcall: no random bytes\n");
    std::abort();
  }
  return value;
}

}  // namespace

RtpCallC::RtpCallC()
    : plainProxy_(udpparty__freePort()),
      srtpProxy_(udpparty__freePort()),
      toSrtp_(drawn<KeyS>()),
      fromSrtp_(drawn<KeyS>()),
      plainSsrc_(drawn<uint32_t>()),
      srtpSsrc_(drawn<uint32_t>()),
      firstSequence_(drawn<uint16_t>())
{
}

std::string RtpCallC::txCrypto() const { return srtpPeerCryptoText(toSrtp_.bytes); }

std::string RtpCallC::rxCrypto() const { return srtpPeerCryptoText(fromSrtp_.bytes); }

void RtpCallC::talk(unsigned ms, FlowS& plainToSrtp, FlowS& srtpToPlain)
{
  SrtpPeerC protect(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, fromSrtp_.bytes);
  SrtpPeerC unprotect(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, toSrtp_.bytes);
  const unsigned otherVoice = 7;
  WayS ways[] = {{plain_, plainProxy_, srtp_, plainSsrc_, firstSequence_, 0, nullptr, &unprotect, plainToSrtp},
                 {srtp_, srtpProxy_, plain_, srtpSsrc_, firstSequence_, otherVoice, &protect, nullptr, srtpToPlain}};
  for (unsigned frame = 1; frame * frameMs <= ms; ++frame) {
    // A lost packet fails the call: no use waiting for the others.
    for (WayS& way : ways)
      if (!carry(way, frame)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
  }
  // What has arrived by now after each way's last packet.
  for (WayS& way : ways)
    while (!arrival(way, way.sequence, 0).empty()) {
    }
}
