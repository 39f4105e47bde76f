#pragma once
// Call control's requests to the switching process "crSwiContProc" in their
// record forms (family 0x6C, network order from byte 8), and the fields of
// its answers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using CallBytes = std::vector<uint8_t>;

namespace callrecords {

const uint32_t allocSig = 0x6C01;
const uint32_t freeSig = 0x6C03;
const uint32_t createTwoWaySig = 0x6C09;
const uint32_t addSig = 0x6C0D;
const uint32_t removeSig = 0x6C0E;
const uint32_t deleteSig = 0x6C0F;
const uint32_t holdSig = 0x6C14;
const uint32_t retrieveSig = 0x6C16;
const uint32_t failureSig = 0x6C25;
const uint32_t startRecordingSig = 0x6C46;
const uint32_t stopRecordingSig = 0x6C47;
const uint32_t statisticsSig = 0x6C52;

// Offsets in the failure answer (its result record from 8).
const size_t errorAt = 8, requestAt = 12;

// A connection command: client id, ports A and B, the routes.
struct CommandS {
  uint32_t sigNo;
  uint32_t id;
  uint16_t portA;
  uint32_t channelA;
  uint16_t portB;
  uint32_t channelB;
  uint16_t route1;
  uint16_t route2;
};

CallBytes signal(uint32_t sigNo, size_t size);
void put32(CallBytes& bytes, size_t offset, uint32_t value);
void putNet16(CallBytes& bytes, size_t offset, uint16_t value);
void putNet32(CallBytes& bytes, size_t offset, uint32_t value);
uint32_t net32(const CallBytes& bytes, size_t offset);
uint16_t net16(const CallBytes& bytes, size_t offset);

// 56 bytes, cut to size.
CallBytes command(const CommandS& c, size_t size = 56);
CallBytes allocRequest(uint16_t portRef, uint32_t channel, uint8_t type);
CallBytes freeRequest(uint16_t portRef, uint32_t channel);

// 0x6C46 start of a call recording of one endpoint (codec 1, A-law; minutes
// per file; numbered names from firstNumber) and 0x6C47 its stop.
CallBytes startRecording(uint16_t portRef, uint32_t channel, uint32_t origin, uint8_t minutes,
                         uint16_t firstNumber, const std::string& baseName);
CallBytes stopRecording(uint16_t portRef, uint32_t channel);

// 0xE201 to the media proxy "raloContProc": enabled for a range of local
// UDP ports; answered with 0xE202 (status at 8, 0 for success).
const uint32_t proxyEnableSig = 0xE201, proxyEnabledSig = 0xE202;
CallBytes proxyEnable(uint16_t firstPort, uint16_t lastPort);

// The H8M slot statistics of 0x6C52.
struct StatisticsS {
  uint32_t total = 0, allocations = 0, failed = 0, peak = 0;
};
StatisticsS statistics(const CallBytes& answer);

}  // namespace callrecords
