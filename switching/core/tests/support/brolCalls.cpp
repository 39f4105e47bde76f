#include "support/brolCalls.h"

#include <algorithm>
#include <iterator>
#include <sstream>

using namespace brolCalls;

ExsimBytes brolCalls::portCommand(uint32_t sigNo, uint16_t portRef, uint32_t channel, size_t size)
{
  ExsimBytes bytes = broltest__signal(sigNo, 16);
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  bytes.resize(size);
  return bytes;
}

ExsimBytes brolCalls::t38Report(uint16_t portRef, uint32_t channel)
{
  ExsimBytes bytes = broltest__signal(0x6C3D, 20);
  bytes[8] = 1;
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  bytes[16] = 1;
  return bytes;
}

ExsimBytes brolCalls::digitReport(uint32_t sigNo, uint16_t portRef, uint32_t channel, char digit)
{
  ExsimBytes bytes = broltest__signal(sigNo, 68);
  broltest__putNet16(bytes, 16, uint16_t(channel));
  broltest__putNet16(bytes, 18, 0xFFFF);
  broltest__putNet16(bytes, 20, 11);
  broltest__putNet16(bytes, 22, portRef);
  const uint8_t message[] = {0x00, 0x00, 0x7F, 0x00, 0x08, 0x00, 0x7B, 0x70, 0x02, 0x80};
  std::copy(std::begin(message), std::end(message), bytes.begin() + 42);
  bytes[52] = uint8_t(digit);
  return bytes;
}

ExchangeSimConfigS BrolCallsTest::exchange() const
{
  ExchangeSimConfigS config;
  config.ports = {{isdnPort, {3, 0}}, {analogPort, {1, 0}}};
  for (const PortTablePortS& port : portTable()) config.ports[port.portRef] = {port.interfaceType, 0, port.absolute};
  return config;
}

std::vector<PortTablePortS> BrolCallsTest::portTable() const
{
  PortTablePortS isdn{isdnHwPort, 5, 3, 14, 0x5100, brolCalls::switchingDevice, 0, {}};
  isdn.channels[1] = isdnHwSlots;
  return {isdn};
}

void BrolCallsTest::tracing(bool on)
{
  ExsimBytes bytes = broltest__signal(brolTest::tracingSig, 8);
  broltest__put32(bytes, 4, on ? 1 : 0);
  send(settings_, bytes);
  ASSERT_TRUE(program_.waitForOutput(on ? "tracing 1" : "tracing 0"));
}

bool BrolCallsTest::textArrives(const std::string& part) const
{
  return broltest__eventually([&] {
    for (const ExsimBytes& text : exchange_->received("crMonSwitchProc", textSig))
      if (text.size() > 40 &&
          std::string(reinterpret_cast<const char*>(text.data()) + 40).find(part) != std::string::npos)
        return true;
    return false;
  });
}

void BrolRealIsdnTest::SetUp()
{
  BrolCallsTest::SetUp();
  if (HasFatalFailure()) return;
  startBoth();
  fakeAce("port 10 real=1");
  send(swi_, brolCalls::allocRequest(brolCalls::analogPort, channelA, 1));
  send(swi_, brolCalls::allocRequest(brolCalls::isdnPort, channelB, 3));
  barrier();
}

void BrolCallsTest::barrier()
{
  send(swi_, broltest__signal(statisticsSig, 8));
  ASSERT_EQ(receive(statisticsSig).size(), 24u) << "the statistics answer";
}

uint32_t BrolCallsTest::h8mInUse(uint32_t hold)
{
  ExsimBytes bytes = broltest__signal(brolTest::h8mSig, 8);
  broltest__put32(bytes, 4, hold);
  send(settings_, bytes);
  const ExsimBytes answer = receive(brolTest::h8mSig);
  return answer.size() == 8 ? broltest__word(answer, 4) : 0;
}

std::vector<std::string> BrolCallsTest::dumpsFrom(size_t from, const std::string& last)
{
  std::vector<std::string> lines;
  broltest__eventually([&] {
    lines.clear();
    const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", dumpSig);
    for (size_t i = from; i < got.size(); ++i) lines.emplace_back(reinterpret_cast<const char*>(got[i].data()) + 28);
    return !lines.empty() && lines.back().find(last) != std::string::npos;
  });
  return lines;
}

std::vector<std::string> BrolCallsTest::dumpConnection(uint32_t id)
{
  const size_t before = exchange_->received("crMonSwitchProc", dumpSig).size();
  ExsimBytes request = broltest__signal(dumpConnectionsSig, 32);
  broltest__put32(request, 28, id);
  send(swi_, request);
  barrier();
  // The dump goes out before the barrier's answer.
  broltest__eventually([&] { return exchange_->received("crMonSwitchProc", dumpSig).size() > before; });
  std::vector<std::string> lines;
  const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", dumpSig);
  for (size_t i = before; i < got.size(); ++i) lines.emplace_back(reinterpret_cast<const char*>(got[i].data()) + 28);
  return lines;
}

std::vector<std::string> BrolCallsTest::aceLinesFrom(size_t from) const
{
  std::vector<std::string> lines;
  std::stringstream out(program_.out());
  std::string line;
  while (std::getline(out, line))
    if (line.rfind("ace ", 0) == 0) lines.push_back(line);
  if (from >= lines.size()) return {};
  return std::vector<std::string>(lines.begin() + long(from), lines.end());
}

std::vector<std::string> BrolCallsTest::aceCallLines(const std::string& name) const
{
  std::vector<std::string> lines;
  std::istringstream out(program_.out());
  std::string line;
  while (std::getline(out, line))
    if (line.rfind("acecall " + name + " ", 0) == 0) lines.push_back(line);
  return lines;
}

std::map<std::string, std::string> BrolCallsTest::aceCall(uint16_t portRef, uint32_t channel, const std::string& name,
                                                          uint32_t value)
{
  const std::string line = std::to_string(portRef) + " " + std::to_string(channel) + " " + name + " " +
                           std::to_string(value);
  ExsimBytes bytes = broltest__signal(brolTest::aceCallSig, 4 + line.size() + 1);
  std::copy(line.begin(), line.end(), bytes.begin() + 4);
  const size_t before = aceCallLines(name).size();
  send(swi_, bytes);
  std::map<std::string, std::string> fields;
  if (!broltest__eventually([&] { return aceCallLines(name).size() > before; })) return fields;
  std::istringstream out(aceCallLines(name).back());
  std::string field;
  while (out >> field) {
    const size_t eq = field.find('=');
    if (eq != std::string::npos) fields[field.substr(0, eq)] = field.substr(eq + 1);
  }
  return fields;
}
