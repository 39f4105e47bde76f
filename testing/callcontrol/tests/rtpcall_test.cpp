// The IP parties of the call story: every call keys, names and numbers its
// streams afresh, as real phones do.

#include "rtpcall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace rtpcall_test {

struct FirstPacketsS {
  std::vector<unsigned char> plain, srtp;
  std::string tx, rx;
};

uint32_t ssrc(const std::vector<unsigned char>& packet)
{
  return uint32_t(packet[8]) << 24 | uint32_t(packet[9]) << 16 | uint32_t(packet[10]) << 8 | packet[11];
}

uint16_t sequence(const std::vector<unsigned char>& packet) { return uint16_t(packet[2] << 8 | packet[3]); }

// The first packet of each party of a new call, the test relaying in the
// proxy's place.
FirstPacketsS firstPackets()
{
  const int patienceMs = 30000;
  RtpCallC call;
  UdpPartyC plainProxy(call.plainProxyPort()), srtpProxy(call.srtpProxyPort());
  EXPECT_TRUE(plainProxy.bound() && srtpProxy.bound());
  FirstPacketsS got{{}, {}, call.txCrypto(), call.rxCrypto()};
  RtpCallC::FlowS toSrtp, toPlain;
  std::thread talker([&] { call.talk(20, toSrtp, toPlain); });
  got.plain = plainProxy.receive(patienceMs);
  plainProxy.sendTo(call.srtpPartyPort(), got.plain);
  got.srtp = srtpProxy.receive(patienceMs);
  srtpProxy.sendTo(call.plainPartyPort(), got.srtp);
  talker.join();
  EXPECT_EQ(toSrtp.sent, 1u);
  EXPECT_EQ(toPlain.sent, 1u);
  return got;
}

TEST(RtpCall, EveryCallHasKeysSsrcsAndAFirstSequenceNumberOfItsOwn)
{
  const size_t calls = 4;
  std::set<uint32_t> ssrcs;
  std::set<uint16_t> firstSequences;
  std::set<std::string> keys;
  for (size_t i = 0; i < calls; ++i) {
    SCOPED_TRACE(i);
    const FirstPacketsS got = firstPackets();
    ASSERT_GE(got.plain.size(), 12u);
    ASSERT_GE(got.srtp.size(), 12u);
    ssrcs.insert(ssrc(got.plain));
    ssrcs.insert(ssrc(got.srtp));
    firstSequences.insert(sequence(got.plain));
    keys.insert(got.tx);
    keys.insert(got.rx);
  }
  EXPECT_EQ(ssrcs.size(), 2 * calls) << "no SSRC comes again";
  EXPECT_EQ(keys.size(), 2 * calls) << "no key comes again";
  // Drawn at random: four calls starting from one number would be chance
  // of 2^-48.
  EXPECT_GT(firstSequences.size(), 1u);
}

// Relays one way in the proxy's place until stopped: every packet goes
// copies times, and with replay the first one again after each later one.
void relay(const UdpPartyC& proxy, uint16_t party, unsigned copies, bool replay, const std::atomic<bool>& stop)
{
  std::vector<unsigned char> first;
  while (!stop) {
    const std::vector<unsigned char> got = proxy.receive(20);
    if (got.empty()) continue;
    for (unsigned i = 0; i < copies; ++i) proxy.sendTo(party, got);
    if (first.empty())
      first = got;
    else if (replay)
      proxy.sendTo(party, first);
  }
}

TEST(RtpCall, APacketThatArrivesAgainIsCountedAndFailsTheWay)
{
  const unsigned frames = 10;
  struct CaseS {
    const char* name;
    unsigned copies;
    bool replay;
    // What surely arrived before the next packet; the last packet's copy
    // or replay comes mostly in time as well.
    unsigned repeated;
  };
  const CaseS cases[] = {
      {"relayed once", 1, false, 0}, {"duplicated", 2, false, frames - 1}, {"the first replayed", 1, true, frames - 2}};
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    RtpCallC call;
    UdpPartyC plainProxy(call.plainProxyPort()), srtpProxy(call.srtpProxyPort());
    ASSERT_TRUE(plainProxy.bound() && srtpProxy.bound());
    std::atomic<bool> stop{false};
    std::thread toSrtpRelay([&] { relay(plainProxy, call.srtpPartyPort(), row.copies, row.replay, stop); });
    std::thread toPlainRelay([&] { relay(srtpProxy, call.plainPartyPort(), row.copies, row.replay, stop); });
    RtpCallC::FlowS toSrtp, toPlain;
    call.talk(frames * 20, toSrtp, toPlain);
    stop = true;
    toSrtpRelay.join();
    toPlainRelay.join();
    for (const RtpCallC::FlowS& flow : {toSrtp, toPlain}) {
      EXPECT_EQ(flow.sent, frames);
      EXPECT_EQ(flow.arrived, frames);
      if (row.repeated == 0) {
        EXPECT_EQ(flow.repeated, 0u);
      } else {
        EXPECT_GE(flow.repeated, row.repeated);
        EXPECT_FALSE(flow.ok());
      }
    }
  }
}

}  // namespace
