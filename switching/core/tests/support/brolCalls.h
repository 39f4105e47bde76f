#pragma once
// Connection requests to the switching test program: an ISDN port (10,
// type 3) and an analog port (30, type 1) in the exchange, requests in the
// 0x6C record forms, the failure answer's fields, the program's switches
// and the switch monitor's dump lines.

#include "support/brolProgram.h"

#include "callrecords.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brolCalls {

const uint32_t failureSig = 0x6C25;
const uint32_t allocSig = 0x6C01;
const uint32_t freeSig = 0x6C03;
const uint32_t statisticsSig = 0x6C52;
const uint32_t dumpConnectionsSig = 0x6E07;
const uint32_t dumpConnIdsSig = 0x6E08;
const uint32_t dumpSig = 0x6E0A;
const uint32_t textSig = 0x6E05;
const uint32_t swiMgrRecordSig = 0x6E01;

enum : uint16_t {
  isdnPort = 10,
  // With port hardware on the board's switching device.
  isdnHwPort = 11,
  analogPort = 30,
  unknownPort = 99,
};
const uint64_t switchingDevice = 0x9000;
// The slots of its channel 1: H2M slot and the slot in the switching device.
const PortTableChannelS isdnHwSlots{1, 4, 2, 40};

// Offsets in the failure answer (its result record from 8).
const size_t errorAt = 8, requestAt = 12, connIdAt = 28, portRef1At = 36, channel1At = 40, portRef2At = 44,
             channel2At = 48, nodeAt = 76, cmdStateAt = 80;

// A connection command (client id, ports A and B, the routes) of 56 bytes,
// cut to size; allocation and free requests: call control's records.
using callrecords::CommandS;
using callrecords::command;
using callrecords::allocRequest;
using callrecords::freeRequest;
// Mute and handsfree: 16 bytes, cut to size.
ExsimBytes portCommand(uint32_t sigNo, uint16_t portRef, uint32_t channel, size_t size = 16);
// A digit report to call control (0x039B, 0x039C): one digit of the port
// and channel as a Q.931 INFORMATION, 68 bytes.
ExsimBytes digitReport(uint32_t sigNo, uint16_t portRef, uint32_t channel, char digit);
// A T.38 forced disconnect 0x6C3D of the DSP side, 20 bytes, both flags set.
ExsimBytes t38Report(uint16_t portRef, uint32_t channel);

}  // namespace brolCalls

class BrolCallsTest : public BrolProgramTest {
 protected:
  ExchangeSimConfigS exchange() const override;
  std::vector<PortTablePortS> portTable() const override;

  // The switch manager's and the connection managers' tracing.
  void tracing(bool on);
  // Every request sent before has been handled: the 0x6C52 round trip.
  void barrier();
  // The H8M slots in use, with hold of them kept by the program.
  uint32_t h8mInUse(uint32_t hold = 0);
  // The dump lines of the switch monitor from index from on, up to one
  // that holds last.
  std::vector<std::string> dumpsFrom(size_t from, const std::string& last);
  // The monitor's dump of one connection in detail (by the node's id), or
  // of every connection in short (id 0).
  std::vector<std::string> dumpConnection(uint32_t id = 0);
  // A switch-monitor trace text that holds part has come (within 5 s).
  bool textArrives(const std::string& part) const;
  // The fake endpoints' lines from line from of the output on.
  std::vector<std::string> aceLinesFrom(size_t from) const;
  size_t aceLineCount() const { return aceLinesFrom(0).size(); }
  // One call of the test program on the real endpoint of port and channel
  // (aceCallSig): the fields of its outcome by name, none when it did not
  // come.
  // value: the call's flag or number.
  std::map<std::string, std::string> aceCall(uint16_t portRef, uint32_t channel, const std::string& name,
                                             uint32_t value = 0);

 private:
  std::vector<std::string> aceCallLines(const std::string& name) const;
};

// Both program sides up, with an analog line on channel 0 of its port and
// a real ISDN endpoint on channel 1 of its own, both allocated.
class BrolRealIsdnTest : public BrolCallsTest {
 public:
  static constexpr uint32_t channelA = 0, channelB = 1;

 protected:
  void SetUp() override;
};
