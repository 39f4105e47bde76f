// An endpoint freed while its call runs or is held: the deletion of the
// connection that follows touches nothing of it, and every slot comes
// back; a DECT synchronisation port freed while its synchronisation runs
// keeps it, and the DSP manager touches nothing of the endpoint when the
// DSP registers again. Also run in the AddressSanitizer build, where any
// touch of the freed switch object or endpoint ends the program.

#include "support/brolCalls.h"

#include <string>
#include <vector>

namespace brolfreedendpoint_test {

using namespace brolCalls;

const uint32_t h8mReserved = 21;

// A Vx3 port of interface type 24 on a board without switching device: its
// synchronisation tone reaches its H2M slot through a DSP simple connect.
const uint16_t dectSyncPort = 50;
const uint8_t dectSyncType = 24;

class BrolFreedEndpoint : public BrolCallsTest {
 protected:
  std::vector<PortTablePortS> portTable() const override
  {
    std::vector<PortTablePortS> ports = BrolCallsTest::portTable();
    PortTablePortS sync{dectSyncPort, dectSyncPort, dectSyncType, 4, 0x5200, 0, 0, {}};
    sync.channels[0] = {1, 8, 255, 255};
    ports.push_back(sync);
    return ports;
  }
  void SetUp() override
  {
    BrolCallsTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
  }
};

struct FreedS {
  const char* what;
  bool held;
  // The holder's port: B, or 0 for the whole connection.
  uint16_t holder;
};

TEST_F(BrolFreedEndpoint, DeletingTheCallTouchesNothingOfTheFreedEndpoint)
{
  const std::vector<FreedS> cases = {
      {"running call", false, 0},
      {"call held by B", true, isdnPort},
      {"call held as a whole", true, 0},
  };
  uint32_t channel = 0;
  for (const FreedS& c : cases) {
    // Fresh endpoints each time: A on the analog port, B on an ISDN channel.
    ++channel;
    send(swi_, allocRequest(analogPort, channel, 1));
    send(swi_, allocRequest(isdnPort, channel, 3));
    send(swi_, command({0x6C09, 0x90, analogPort, channel, isdnPort, channel, 0, 0}));
    if (c.held) send(swi_, command({0x6C14, 0x90, c.holder, c.holder != 0 ? channel : 0, 0, 0, 0, 0}));
    barrier();
    ASSERT_TRUE(silent(failureSig, 50)) << c.what;
    const size_t beforeFree = aceLineCount();
    send(swi_, freeRequest(analogPort, channel));
    barrier();
    std::vector<std::string> freed = aceLinesFrom(beforeFree);
    ASSERT_FALSE(freed.empty()) << c.what;
    const std::string aceA = freed.front().substr(0, freed.front().find(' ', 4) + 1);
    EXPECT_NE(program_.out().find(aceA + "deleted"), std::string::npos) << c.what << ": A is gone\n" << program_.out();

    const size_t beforeDelete = aceLineCount();
    send(swi_, command({0x6C0F, 0x90, 0, 0, 0, 0, 0, 0}));
    barrier();
    EXPECT_TRUE(silent(failureSig, 50)) << c.what;
    for (const std::string& line : aceLinesFrom(beforeDelete))
      EXPECT_NE(line.rfind(aceA, 0), 0u) << c.what << ": " << line;
    EXPECT_EQ(h8mInUse(), h8mReserved) << c.what;
    send(swi_, freeRequest(isdnPort, channel));
  }
  barrier();
  EXPECT_EQ(dumpConnection(), (std::vector<std::string>{"no active connections"}));
}

TEST_F(BrolFreedEndpoint, AKeptDectSynchronisationLeavesTheDspManagerNothingOfTheFreedEndpoint)
{
  const uint32_t startToneSig = 0x6C1A;
  const uint16_t setUpOpcode = 0x3F, releaseOpcode = 0x3A;
  // The synchronisation signal's slot, 0/1, as a DSP slot word.
  const uint16_t syncSlotWord = 0x2000 + 1;
  struct {
    const char* what;
    uint32_t tone;
  } const cases[] = {{"WOX", 26}, {"QUOVA", 18}};
  fakeAce("port " + std::to_string(dectSyncPort) + " real=1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t from = dsps_->commands().size();
    auto commandsSince = [&](uint16_t opcode) {
      std::vector<DspPeerCommandS> out;
      const std::vector<DspPeerCommandS> all = dsps_->commands();
      for (size_t i = from; i < all.size(); ++i)
        if (all[i].opcode() == opcode) out.push_back(all[i]);
      return out;
    };
    auto syncConnects = [&] {
      std::vector<DspPeerCommandS> out;
      for (const DspPeerCommandS& set : commandsSince(setUpOpcode))
        if (set.words.size() == 3 && set.words[2] == syncSlotWord) out.push_back(set);
      return out;
    };
    send(swi_, allocRequest(dectSyncPort, 0, dectSyncType));
    ExsimBytes tone = command({startToneSig, 0, dectSyncPort, 0, 0, 0, 0, 0});
    broltest__putNet32(tone, 36, c.tone);
    send(swi_, tone);
    barrier();
    ASSERT_TRUE(dsps_->waitFor([&] { return !syncConnects().empty(); })) << program_.out();
    const DspPeerCommandS sync = syncConnects().front();

    send(swi_, freeRequest(dectSyncPort, 0));
    barrier();
    ASSERT_TRUE(dsps_->awaitQuiet());
    for (const DspPeerCommandS& release : commandsSince(releaseOpcode))
      EXPECT_FALSE(release.channel() == sync.channel() && release.entries[0] == sync.entries[0])
          << "the synchronisation goes on without its endpoint";

    // The DSP starts afresh: the manager lets go of every resource it had,
    // the synchronisation's too, and tells each holder.
    const size_t registrations = dsps_->eventsOf("register").size();
    dsps_->registerDsp(0);
    ASSERT_TRUE(dsps_->waitFor([&] { return dsps_->eventsOf("register").size() > registrations; }));
    ASSERT_TRUE(dsps_->awaitQuiet()) << program_.out();
    barrier();
    EXPECT_EQ(program_.out().find("AddressSanitizer"), std::string::npos) << program_.out();
  }
}

// The stand-in DSP manager, which can refuse the tone's connect and shows
// what the endpoint gives back.
class BrolFreedEndpointOnTheStandIn : public BrolFreedEndpoint {
 protected:
  bool withDspManager() const override { return false; }

  size_t actionsSince(size_t from, uint32_t action) const
  {
    const std::string line = "dsp action=" + std::to_string(action) + " ";
    const std::vector<std::string> lines = dspLines();
    size_t n = 0;
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].rfind(line, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(BrolFreedEndpointOnTheStandIn, TheTonesSimpleConnectGoesWithItsEndpointAlsoAfterARefusedConnect)
{
  const uint32_t connectSimpleConnect = 50, startToneSig = 0x6C1A, dialTone = 2;
  struct {
    const char* what;
    bool refused;
  } const cases[] = {{"tone playing", false}, {"connect refused", true}};
  fakeAce("port " + std::to_string(isdnPort) + " real=1");
  uint32_t channel = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++channel;
    send(swi_, allocRequest(isdnPort, channel, 3));
    barrier();
    dspMode(connectSimpleConnect, c.refused ? brolTest::dspAnswerFailed : brolTest::dspAnswerOk);
    const size_t before = dspLines().size();
    ExsimBytes tone = command({startToneSig, 0, isdnPort, channel, 0, 0, 0, 0});
    broltest__putNet32(tone, 36, dialTone);
    send(swi_, tone);
    barrier();
    ASSERT_TRUE(broltest__eventually([&] { return actionsSince(before, connectSimpleConnect) == 1; }));
    dspMode(connectSimpleConnect, brolTest::dspAnswerOk);
    const size_t from = dspLines().size();
    send(swi_, freeRequest(isdnPort, channel));
    barrier();
    EXPECT_TRUE(broltest__eventually([&] { return actionsSince(from, 0) == 1; })) << program_.out();
  }
}

}  // namespace
