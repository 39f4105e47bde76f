#include "ruvostatblock.h"

#include <cstring>

uint32_t ruvostatblock__word(const RuvoStatBlockT& block, uint32_t offset) {
  if (block.size() < 4 || offset > block.size() - 4) return 0;
  return ruvostatblock__u32(block.data(), offset);
}

uint32_t ruvostatblock__count(const RuvoStatBlockT& block, uint32_t elementSize) {
  if (block.size() < ruvocliserstat__headSize) return 0;
  const uint64_t room = (block.size() - ruvocliserstat__headSize) / elementSize;
  const uint32_t announced = ruvostatblock__word(block, ruvocliserstat__atCount);
  return announced < room ? announced : static_cast<uint32_t>(room);
}

const uint8_t* ruvostatblock__element(const RuvoStatBlockT& block, uint32_t elementSize, uint32_t index) {
  if (index >= ruvostatblock__count(block, elementSize)) return nullptr;
  return block.data() + ruvocliserstat__headSize + static_cast<size_t>(index) * elementSize;
}

uint32_t ruvostatblock__u32(const uint8_t* element, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, element + offset, sizeof(value));
  return value;
}

uint64_t ruvostatblock__u64(const uint8_t* element, uint32_t offset) {
  uint64_t value;
  std::memcpy(&value, element + offset, sizeof(value));
  return value;
}

std::string ruvostatblock__text(const uint8_t* at, size_t max) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, max));
}

uint16_t ruvostatblock__u16(const uint8_t* element, uint32_t offset) {
  uint16_t value;
  std::memcpy(&value, element + offset, sizeof(value));
  return value;
}
