#include "rtpcall.h"

#include "ArLibRandom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const unsigned frameMs = 20;
const size_t frameBytes = 160;
const int arrivalMs = 2000;

// A-law samples of a 400 Hz tone: something to hear and to compare.
std::vector<unsigned char> voice(unsigned sequence)
{
  std::vector<unsigned char> samples(frameBytes);
  for (size_t i = 0; i < frameBytes; ++i)
    samples[i] = static_cast<unsigned char>(0x55 ^ (std::sin((sequence * frameBytes + i) * 0.314) > 0 ? 0x80 : 0));
  return samples;
}

// The proxy opens the NAT mapping towards each party with packets of its
// own: an RTP header alone of payload type 20, or 64 zero bytes.
bool holeOpener(const std::vector<unsigned char>& packet)
{
  const size_t headerOnly = 12, zeros = 64;
  const unsigned char holeType = 0x14;
  if (packet.size() == headerOnly) return (packet[1] & 0x7F) == holeType;
  return packet.size() == zeros && std::all_of(packet.begin(), packet.end(), [](unsigned char b) { return b == 0; });
}

// The next voice packet for the party; empty when none came in time.
std::vector<unsigned char> voiceFor(const UdpPartyC& party, unsigned& holeOpeners)
{
  for (;;) {
    std::vector<unsigned char> got = party.receive(arrivalMs);
    if (!holeOpener(got)) return got;
    ++holeOpeners;
  }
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
  for (unsigned frame = 1; frame * frameMs <= ms; ++frame) {
    const uint32_t timestamp = frame * frameBytes;
    const uint16_t sequence = uint16_t(firstSequence_ + frame - 1);
    const std::vector<unsigned char> fromPlain = srtpPeerRtpPacket(plainSsrc_, sequence, timestamp, voice(frame), 8);
    plain_.sendTo(plainProxy_, fromPlain);
    ++plainToSrtp.sent;
    std::vector<unsigned char> got = voiceFor(srtp_, plainToSrtp.holeOpeners);
    // A lost packet fails the call: no use waiting for the others.
    if (got.empty()) break;
    ++plainToSrtp.arrived;
    if (unprotect.unprotect(got) == 0 && got == fromPlain) ++plainToSrtp.unchanged;
    const std::vector<unsigned char> fromSrtp = srtpPeerRtpPacket(srtpSsrc_, sequence, timestamp, voice(frame + 7), 8);
    std::vector<unsigned char> wire = fromSrtp;
    protect.protect(wire);
    srtp_.sendTo(srtpProxy_, wire);
    ++srtpToPlain.sent;
    got = voiceFor(plain_, srtpToPlain.holeOpeners);
    if (got.empty()) break;
    ++srtpToPlain.arrived;
    if (got == fromSrtp) ++srtpToPlain.unchanged;
    std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
  }
}
