#include "support/brolAnalog.h"

#include <cstdio>
#include <cstring>

using namespace brolAnalog;

namespace {

const uint32_t aceRecordSig = 0x6E02;
const size_t textAt = 40;
const size_t recordTypeAt = 28;
const size_t recordValueAt = 36;
const uint32_t fskMessageSig = 0x4735;
// Offsets of the FSK receivers and senders in the DSP's registration.
const size_t fskReceiversAt = 82, fskSendersAt = 84;

std::vector<PortTablePortS> boardPorts()
{
  auto port = [](uint16_t portRef, uint8_t interfaceType, uint8_t hwType, unsigned channel, uint8_t slot) {
    PortTablePortS one{portRef, portRef, interfaceType, hwType, 0x10000u + portRef, brolAnalog::switchingDevice, 0, {}};
    one.channels[channel] = {1, slot, 2, static_cast<uint8_t>(slot + 10)};
    return one;
  };
  return {port(trunkPort, 2, 7, 0, 4), port(subscriberPort, 1, 5, 0, 5), port(secondTrunkPort, 2, 7, 0, 6),
          port(basicRatePort, 3, 16, 1, 7)};
}

}  // namespace

long broltest__msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

ExchangeSimConfigS BrolAnalogTest::exchange() const
{
  ExchangeSimConfigS config = BrolCallsTest::exchange();
  for (const PortTablePortS& port : boardPorts()) config.ports[port.portRef] = {port.interfaceType, 0, port.absolute};
  config.ports[modemPort] = {26, 0};
  config.ports[hdlcPort] = {9, 0};
  config.ports[musicPort] = {11, 0};
  config.ports[fskSenderPort] = {25, 0};
  return config;
}

std::vector<PortTablePortS> BrolAnalogTest::portTable() const
{
  std::vector<PortTablePortS> ports = BrolCallsTest::portTable();
  for (const PortTablePortS& port : boardPorts()) ports.push_back(port);
  return ports;
}

DspPeerDspS BrolAnalogTest::baseplate() const
{
  DspPeerDspS dsp = BrolCallsTest::baseplate();
  dsp.counts[fskReceiversAt] = 2;
  dsp.counts[fskSendersAt] = 2;
  return dsp;
}

void BrolAnalogTest::SetUp()
{
  BrolCallsTest::SetUp();
  if (HasFatalFailure()) return;
  startBoth();
  for (uint16_t port : std::initializer_list<uint16_t>{brolCalls::isdnPort, trunkPort, subscriberPort, secondTrunkPort, basicRatePort})
    fakeAce("port " + std::to_string(port) + " real=1");
  ExsimBytes bytes = broltest__signal(brolTest::tracingSig, 8);
  broltest__put32(bytes, 4, 1 | brolTest::endpointTracing);
  send(settings_, bytes);
  ASSERT_TRUE(program_.waitForOutput("tracing 3"));
  ASSERT_TRUE(requester_.start());
}

void BrolAnalogTest::TearDown()
{
  // What the switching process traced tells why a step failed.
  if (HasFailure())
    for (const std::string& text : texts()) printf("trace: %s\n", text.c_str());
  if (HasFailure())
    for (const PortTablePeerC::CallS& call : ports_->switchingCalls())
      printf("switching: %u %lx %lx %lx\n", call.method, (unsigned long)call.a1, (unsigned long)call.a2, (unsigned long)call.a3);
  requester_.stop();
  BrolCallsTest::TearDown();
}

void BrolAnalogTest::allocate(uint16_t portRef, uint32_t channel, uint8_t type)
{
  send(swi_, brolCalls::allocRequest(portRef, channel, type));
  barrier();
  ASSERT_TRUE(silent(brolCalls::failureSig, 50)) << "port " << portRef;
}

std::vector<std::string> BrolAnalogTest::texts(size_t from) const
{
  std::vector<std::string> out;
  const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", brolCalls::textSig);
  for (size_t i = from; i < got.size(); ++i)
    if (got[i].size() > textAt) out.emplace_back(reinterpret_cast<const char*>(got[i].data()) + textAt);
  return out;
}

bool BrolAnalogTest::waitForText(const std::string& text, size_t from, int limitMs) const
{
  return broltest__eventually(
      [&] {
        for (const std::string& got : texts(from))
          if (got == text) return true;
        return false;
      },
      limitMs);
}

std::vector<std::chrono::steady_clock::time_point> BrolAnalogTest::textTimes(const std::string& text, size_t from) const
{
  std::vector<std::chrono::steady_clock::time_point> out;
  const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", brolCalls::textSig);
  const auto at = exchange_->receivedAt("crMonSwitchProc", brolCalls::textSig);
  for (size_t i = from; i < got.size() && i < at.size(); ++i)
    if (got[i].size() > textAt && reinterpret_cast<const char*>(got[i].data()) + textAt == text) out.push_back(at[i]);
  return out;
}

std::vector<BrolAnalogTest::AceRecordS> BrolAnalogTest::aceRecords(uint32_t type) const
{
  std::vector<AceRecordS> out;
  const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", aceRecordSig);
  const auto at = exchange_->receivedAt("crMonSwitchProc", aceRecordSig);
  for (size_t i = 0; i < got.size() && i < at.size(); ++i)
    if (broltest__word(got[i], recordTypeAt) == type) out.push_back({broltest__word(got[i], recordValueAt), at[i]});
  return out;
}

std::vector<DspPeerEventS> BrolAnalogTest::fskMessages() const
{
  std::vector<DspPeerEventS> out;
  for (const DspPeerEventS& event : dsps_->eventsOf("signal"))
    if (event.bytes.size() >= 4 && dsppeer__get<uint32_t>(event.bytes, 0) == fskMessageSig) out.push_back(event);
  return out;
}

std::string BrolAnalogTest::containerDump()
{
  const size_t before = exchange_->received("crMonSwitchProc", brolCalls::dumpSig).size();
  ExsimBytes request = broltest__signal(0x6E09, 32);
  broltest__put32(request, 28, 0xFFFF);
  send(swi_, request);
  const std::vector<std::string> lines = dumpsFrom(before, "analogue objects found");
  return lines.empty() ? "" : lines.back();
}

void BrolAnalogTest::dspEvent(uint32_t sigNo, uint32_t word8, uint32_t word12, uint32_t word16, uint8_t byte20)
{
  ExsimBytes bytes = broltest__signal(sigNo, 24);
  broltest__put32(bytes, 8, word8);
  broltest__put32(bytes, 12, word12);
  broltest__put32(bytes, 16, word16);
  bytes[20] = byte20;
  send(swi_, bytes);
}
