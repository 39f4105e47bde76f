// The in-band functions of a real endpoint (ISDN) against brol's DSP
// manager among the board's DSP side, called by the test program on the
// endpoint of the switch manager: where a detector listens and which slot
// it takes, a stop that keeps the slot the other detectors still use,
// generators toward the port, also on a slot held already, the refusals of
// the base and the analog modem's errors.

#include "support/brolCalls.h"

#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace brolinband_test {

using namespace brolCalls;

const uint16_t setUpOpcode = 0x3F;
// Word 0 of the alert signal's tone generator: function 6, level 20.
const uint16_t alertGeneratorWord = 6 + 20 * 64;

class BrolInBand : public BrolRealIsdnTest {
 protected:

  // The ISDN channel with port hardware on the switching device, as B.
  void withHardware()
  {
    fakeAce("port 11 real=1");
    send(swi_, allocRequest(isdnHwPort, channelB, 3));
    barrier();
    port_ = isdnHwPort;
  }

  void call(bool inCall)
  {
    send(swi_, command({inCall ? 0x6C09u : 0x6C0Fu, 0x77, analogPort, channelA, port_, channelB, 0, 0}));
    barrier();
    ASSERT_TRUE(silent(failureSig, 50));
  }

  // What B's port hears (direction 0) or sends into (1) on the switching
  // device: "h/s", or "-" as the program writes an undefined slot.
  std::string portSlot(unsigned direction) const
  {
    const std::string slot =
        ports_->connected(switchingDevice, isdnHwSlots.logicalHighway, isdnHwSlots.logicalSlot, direction);
    return slot.empty() ? "-" : slot;
  }

  // The outcome of one call on B: its fields by name.
  std::map<std::string, std::string> ace(const std::string& name, bool flag = false)
  {
    return aceCall(port_, channelB, name, flag);
  }

  // A DSP function was set up on that slot ("h/s") since command index
  // from.
  bool setUpOn(size_t from, const std::string& slot) const
  {
    const size_t slash = slot.find('/');
    if (slash == std::string::npos) return false;
    const unsigned word = 0x2000 + unsigned(std::stoul(slot.substr(0, slash))) * 128 + unsigned(std::stoul(slot.substr(slash + 1)));
    const std::vector<DspPeerCommandS> commands = dsps_->commands();
    for (size_t i = from; i < commands.size(); ++i)
      if (commands[i].opcode() == setUpOpcode && commands[i].words.size() > 1 && commands[i].words[1] == word)
        return true;
    return false;
  }

  uint16_t port_ = isdnPort;
};

TEST_F(BrolInBand, TheBaseRefusesWhatOnlyOtherKindsServe)
{
  struct {
    const char* call;
    uint32_t third;
  } const cases[] = {{"fskDemodulatorRequest", 0}, {"fskModulatorRequest", 0}, {"alertRequest", 0},
                     {"congestionRequest", 0}, {"dualToneRequest", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const size_t before = exchange_->reports().size();
    auto refused = ace(c.call);
    EXPECT_EQ(refused["ok"], "0");
    EXPECT_EQ(refused["error"], "70") << "the result is not touched";
    ASSERT_TRUE(broltest__eventually([&] { return exchange_->reports().size() > before; }));
    const auto report = exchange_->reports().back();
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.code, 20324);
    EXPECT_EQ(report.p1, isdnPort);
    EXPECT_EQ(report.p2, channelB);
    EXPECT_EQ(report.p3, c.third);
  }
}

TEST_F(BrolInBand, TheAnalogModemsFailuresNameItsPortType)
{
  struct {
    const char* call;
    const char* ok;
    const char* error;
  } const cases[] = {
      {"modem", "0", "52"},      // no read and write slot
      {"modemV42", "0", "54"},   // no modem
      {"modemStop", "1", "70"},  // nothing to stop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    auto outcome = ace(c.call);
    EXPECT_EQ(outcome["ok"], c.ok);
    EXPECT_EQ(outcome["error"], c.error);
    if (std::string(c.ok) == "0") {
      EXPECT_EQ(outcome["portType"], "26");
    }
  }
}

TEST_F(BrolInBand, DetectorsListenToTheWriteSlotOrToAnOwnSlotThePortSendsInto)
{
  withHardware();
  struct {
    const char* start;
    const char* stop;
    bool inCall;
    bool own;
  } const cases[] = {
      {"dialTone", "dialToneStop", false, false},   {"congestion", "congestionStop", false, false},
      {"dualTone", "dualToneStop", false, false},   {"dialTone", "dialToneStop", true, false},
      {"congestion", "congestionStop", true, false}, {"dualTone", "dualToneStop", true, false},
      {"dualTone", "dualToneStop", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.inCall ? " in a call" : "") + (c.own ? " on its own slot" : ""));
    if (c.inCall) call(true);
    const std::string sends = portSlot(1);
    const size_t from = dsps_->commands().size();
    auto started = ace(c.start, c.own);
    ASSERT_EQ(started["ok"], "1");
    if (c.inCall && !c.own) {
      EXPECT_EQ(started["ownWrite"], "-") << "nothing allocated";
      EXPECT_EQ(started["write"], sends);
      EXPECT_TRUE(dsps_->waitFor([&] { return setUpOn(from, started["write"]); }))
          << "listens to what the port sends in the call";
    } else {
      EXPECT_NE(started["ownWrite"], "-");
      EXPECT_EQ(portSlot(1), started["ownWrite"]) << "the port's voice switched onto the own slot";
      EXPECT_TRUE(dsps_->waitFor([&] { return setUpOn(from, started["ownWrite"]); }));
    }
    auto stopped = ace(c.stop);
    if (c.inCall) call(false);
    EXPECT_EQ(stopped["ownWrite"], "-");
  }
}

TEST_F(BrolInBand, AStopKeepsTheOwnSlotWhileTheDtmfReceiverListensThere)
{
  withHardware();
  auto receiver = [&](uint32_t sigNo) {
    ExsimBytes bytes = broltest__signal(sigNo, sigNo == 0x6C28 ? 28 : 16);
    broltest__putNet16(bytes, 10, port_);
    broltest__putNet32(bytes, 12, channelB);
    send(swi_, bytes);
    barrier();
  };
  receiver(0x6C28);
  const std::string listen = portSlot(1);
  ASSERT_NE(listen, "-");
  auto started = ace("congestion");
  ASSERT_EQ(started["ok"], "1");
  EXPECT_EQ(started["ownWrite"], listen) << "the detectors share the own slot";
  auto stopped = ace("congestionStop");
  EXPECT_EQ(stopped["ownWrite"], listen);
  EXPECT_EQ(portSlot(1), listen);
  receiver(0x6C29);
  EXPECT_EQ(portSlot(1), "-") << "the last one gives it back";
}

// The board's DSPs have no FSK functions: the alert signal stands for the
// generators toward the port.
TEST_F(BrolInBand, AGeneratorPlaysIntoAnOwnSlotThePortHears)
{
  withHardware();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const size_t from = dsps_->commands().size();
    auto started = ace("alert");
    ASSERT_EQ(started["ok"], "1");
    EXPECT_EQ(started["rxTaken"], "1");
    ASSERT_NE(started["ownRead"], "-");
    EXPECT_EQ(portSlot(0), started["ownRead"]);
    EXPECT_TRUE(dsps_->waitFor([&] { return setUpOn(from, started["ownRead"]); }));
    auto stopped = ace("alertStop");
    EXPECT_EQ(stopped["rxTaken"], "0");
    EXPECT_EQ(stopped["ownRead"], "-");
    EXPECT_EQ(portSlot(0), "-");
  }
}

TEST_F(BrolInBand, AGeneratorStartedOnAnOwnSlotHeldAlreadyPlaysIntoIt)
{
  withHardware();
  auto held = ace("dtmfTx");  // takes the own read slot
  ASSERT_EQ(held["ok"], "1");
  ASSERT_NE(held["ownRead"], "-");
  const size_t from = dsps_->commands().size();
  auto started = ace("alert");
  ASSERT_EQ(started["ok"], "1");
  EXPECT_EQ(started["ownRead"], held["ownRead"]);
  EXPECT_EQ(portSlot(0), held["ownRead"]) << "the port hears the slot played into";
  EXPECT_TRUE(dsps_->waitFor([&] { return setUpOn(from, held["ownRead"]); }));
}

}  // namespace
