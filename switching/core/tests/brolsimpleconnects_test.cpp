// An ISDN channel on a board whose port hardware has no switching device:
// with a conference for partner its two sides reach the connection's slots
// through DSP simple connects, which its destruction gives back; with any
// other partner and no connection path it is refused.

#include "support/brolAnalog.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace brolsimpleconnects_test {

using namespace brolCalls;

const uint16_t plainPort = 48;
const uint32_t channel = 1;
// The channel's H2M slot as the hardware gives it; no logical slot.
const PortTableChannelS plainSlots{1, 8, 255, 255};
const uint32_t conference = 11, isdnPartner = 4;
const uint16_t setUpOpcode = 0x3F, releaseOpcode = 0x3A;
// Whole-byte slot words of highway 1: the H2M slot and the channel end the
// test program's connect calls hand over (read 1/10, write 1/11).
const uint16_t h2mWord = 0x2000 + 128 + 8, readWord = 0x2000 + 128 + 10, writeWord = 0x2000 + 128 + 11;

bool namesOurSlots(const DspPeerCommandS& c)
{
  for (size_t i = 1; i < c.words.size(); ++i)
    if (c.words[i] == h2mWord || c.words[i] == readWord || c.words[i] == writeWord) return true;
  return false;
}

class BrolSimpleConnects : public BrolAnalogTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolAnalogTest::exchange();
    config.ports[plainPort] = {3, 0, plainPort};
    return config;
  }
  std::vector<PortTablePortS> portTable() const override
  {
    std::vector<PortTablePortS> ports = BrolAnalogTest::portTable();
    PortTablePortS plain{plainPort, plainPort, 3, 16, 0x20000u + plainPort, 0, 0, {}};
    plain.channels[channel] = plainSlots;
    ports.push_back(plain);
    return ports;
  }
  void SetUp() override
  {
    BrolAnalogTest::SetUp();
    if (HasFatalFailure()) return;
    fakeAce("port " + std::to_string(plainPort) + " real=1");
    allocate(plainPort, channel, 3);
  }

  // The simple-connect set-ups and releases the DSP got from command index
  // from on that name the channel's slots (a release names the slot it
  // writes into).
  std::vector<DspPeerCommandS> ours(size_t from) const
  {
    std::vector<DspPeerCommandS> out;
    const std::vector<DspPeerCommandS> all = dsps_->commands();
    for (size_t i = from; i < all.size(); ++i) {
      const DspPeerCommandS& c = all[i];
      const bool setUp = c.opcode() == setUpOpcode && c.words.size() == 3 && namesOurSlots(c);
      const bool release = c.opcode() == releaseOpcode && !c.entries.empty() &&
                           (c.entries[0] == (1 << 8 | 8) || c.entries[0] == (1 << 8 | 11));
      if (setUp || release) out.push_back(c);
    }
    return out;
  }
};

TEST_F(BrolSimpleConnects, AConferencePartnerIsJoinedBySimpleConnectsThatTheEndpointsEndReleases)
{
  const size_t switchingBefore = ports_->switchingCalls().size();
  const size_t from = dsps_->commands().size();
  ASSERT_EQ(aceCall(plainPort, channel, "partnerType", conference)["ok"], "1");

  auto sends = aceCall(plainPort, channel, "connectTxTs");
  EXPECT_EQ(sends["ok"], "1");
  EXPECT_EQ(sends["state"], "3");
  EXPECT_EQ(sends["write"], "1/11");
  EXPECT_EQ(sends["h2m"], "1/8/1");
  auto hears = aceCall(plainPort, channel, "connectRxTs");
  EXPECT_EQ(hears["ok"], "1");
  EXPECT_EQ(hears["state"], "1");
  EXPECT_EQ(hears["read"], "1/10");

  ASSERT_TRUE(dsps_->waitFor([&] { return ours(from).size() >= 2; }));
  const std::vector<DspPeerCommandS> connects = ours(from);
  ASSERT_EQ(connects.size(), 2u);
  // A simple connect's words: attenuation, the slot written, the slot read.
  EXPECT_EQ(connects[0].opcode(), setUpOpcode);
  EXPECT_EQ(connects[0].words, (std::vector<uint16_t>{0, writeWord, h2mWord})) << "what the port says into the connection";
  EXPECT_EQ(connects[1].opcode(), setUpOpcode);
  EXPECT_EQ(connects[1].words, (std::vector<uint16_t>{0, h2mWord, readWord})) << "what the connection says to the port";
  EXPECT_NE(connects[0].channel(), connects[1].channel()) << "two simple connects";

  send(swi_, freeRequest(plainPort, channel));
  barrier();
  ASSERT_TRUE(dsps_->waitFor([&] { return ours(from).size() >= 4; }));
  const std::vector<DspPeerCommandS> all = ours(from);
  ASSERT_EQ(all.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[2 + i].opcode(), releaseOpcode);
    EXPECT_EQ(all[2 + i].channel(), connects[i].channel());
    EXPECT_EQ(all[2 + i].entries[0], connects[i].entries[0]);
  }
  EXPECT_EQ(aceCall(plainPort, channel, "state").count("ok"), 0u) << "no switch object left";
  EXPECT_EQ(ports_->switchingCalls().size(), switchingBefore) << "no switching device in use";
}

TEST_F(BrolSimpleConnects, AnyOtherPartnerWithoutConnectionPathIsRefused)
{
  struct CaseS {
    uint32_t partner;
    const char* call;
    const char* text;
  };
  const std::vector<CaseS> cases = {
      {isdnPartner, "connectTxTs", "no switching device available to connect to a slot"},
      {isdnPartner, "connectRxTs", "no switching device or connPath available to connect to a slot"},
      {0, "connectTxTs", "no switching device available to connect to a slot"},
      {0, "connectRxTs", "no switching device or connPath available to connect to a slot"},
  };
  const size_t from = dsps_->commands().size();
  for (const CaseS& c : cases) {
    SCOPED_TRACE(std::to_string(c.partner) + " " + c.call);
    ASSERT_EQ(aceCall(plainPort, channel, "partnerType", c.partner)["ok"], "1");
    const size_t texts = textCount();
    auto got = aceCall(plainPort, channel, c.call);
    EXPECT_EQ(got["ok"], "0");
    EXPECT_EQ(got["error"], "44");
    EXPECT_EQ(got["connId"], "0");
    EXPECT_EQ(got["state"], "0") << "the state goes back";
    EXPECT_EQ(got["write"], "-");
    EXPECT_EQ(got["read"], "-");
    EXPECT_TRUE(waitForText(c.text, texts));
  }
  // Whatever the DSP got has come by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(ours(from).empty()) << "no simple connect";
}

// A DSP without simple connects: the conference partner's connect fails on
// the allocation and leaves the side moved for the path to release.
class BrolNoSimpleConnects : public BrolSimpleConnects {
 protected:
  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolSimpleConnects::baseplate();
    dsp.counts[48] = 0;
    return dsp;
  }
};

TEST_F(BrolNoSimpleConnects, AConferencePartnersConnectFailsOnTheAllocation)
{
  ASSERT_EQ(aceCall(plainPort, channel, "partnerType", conference)["ok"], "1");
  const size_t texts = textCount();
  auto got = aceCall(plainPort, channel, "connectTxTs");
  EXPECT_EQ(got["ok"], "0");
  EXPECT_EQ(got["error"], "44");
  EXPECT_EQ(got["state"], "3");
  EXPECT_EQ(got["write"], "1/11");
  EXPECT_TRUE(waitForText("Failed to allocate simple connect resource", texts));
}

}  // namespace
