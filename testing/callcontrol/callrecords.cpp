#include "callrecords.h"

#include <arpa/inet.h>
#include <cstring>

namespace callrecords {

CallBytes signal(uint32_t sigNo, size_t size)
{
  CallBytes bytes(size, 0);
  memcpy(bytes.data(), &sigNo, 4);
  return bytes;
}

void put32(CallBytes& bytes, size_t offset, uint32_t value) { memcpy(bytes.data() + offset, &value, 4); }

void putNet16(CallBytes& bytes, size_t offset, uint16_t value)
{
  const uint16_t net = htons(value);
  memcpy(bytes.data() + offset, &net, 2);
}

void putNet32(CallBytes& bytes, size_t offset, uint32_t value) { put32(bytes, offset, htonl(value)); }

uint32_t net32(const CallBytes& bytes, size_t offset)
{
  uint32_t value = 0;
  if (offset + 4 <= bytes.size()) memcpy(&value, bytes.data() + offset, 4);
  return ntohl(value);
}

uint16_t net16(const CallBytes& bytes, size_t offset)
{
  uint16_t value = 0;
  if (offset + 2 <= bytes.size()) memcpy(&value, bytes.data() + offset, 2);
  return ntohs(value);
}

CallBytes command(const CommandS& c, size_t size)
{
  CallBytes bytes = signal(c.sigNo, 56);
  putNet32(bytes, 12, c.id);
  putNet32(bytes, 16, c.id);
  putNet16(bytes, 20, c.portA);
  putNet32(bytes, 24, c.channelA);
  putNet16(bytes, 28, c.portB);
  putNet32(bytes, 32, c.channelB);
  putNet16(bytes, 44, c.route1);
  putNet16(bytes, 46, c.route2);
  bytes.resize(size);
  return bytes;
}

CallBytes allocRequest(uint16_t portRef, uint32_t channel, uint8_t type)
{
  CallBytes bytes = signal(allocSig, 48);
  putNet16(bytes, 10, portRef);
  bytes[12] = type;
  putNet32(bytes, 16, channel);
  putNet32(bytes, 24, 55);
  return bytes;
}

CallBytes freeRequest(uint16_t portRef, uint32_t channel)
{
  CallBytes bytes = signal(freeSig, 24);
  putNet16(bytes, 10, portRef);
  putNet32(bytes, 12, channel);
  return bytes;
}

CallBytes startRecording(uint16_t portRef, uint32_t channel, uint32_t origin, uint8_t minutes,
                         uint16_t firstNumber, const std::string& baseName)
{
  const uint32_t codecALaw = 1;
  CallBytes bytes = signal(startRecordingSig, 36 + baseName.size() + 1);
  bytes[8] = 1;
  putNet32(bytes, 12, origin);
  putNet16(bytes, 16, portRef);
  putNet32(bytes, 20, channel);
  putNet32(bytes, 24, codecALaw);
  bytes[28] = minutes;
  bytes[29] = 0;  // no overlap
  bytes[30] = 1;  // numbered names
  putNet16(bytes, 32, firstNumber);
  memcpy(bytes.data() + 34, baseName.c_str(), baseName.size() + 1);
  return bytes;
}

CallBytes stopRecording(uint16_t portRef, uint32_t channel)
{
  CallBytes bytes = signal(stopRecordingSig, 24);
  bytes[8] = 1;
  putNet16(bytes, 16, portRef);
  putNet32(bytes, 20, channel);
  return bytes;
}

CallBytes proxyEnable(uint16_t firstPort, uint16_t lastPort)
{
  CallBytes bytes = signal(proxyEnableSig, 16);
  putNet32(bytes, 8, 1);
  putNet16(bytes, 12, firstPort);
  putNet16(bytes, 14, lastPort);
  return bytes;
}

StatisticsS statistics(const CallBytes& answer)
{
  return {net32(answer, 8), net32(answer, 12), net32(answer, 16), net32(answer, 20)};
}

}  // namespace callrecords
