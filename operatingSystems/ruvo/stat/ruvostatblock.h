#pragma once
// An assembled status block of the kernel server: a 32-byte head and the
// elements behind it. Every read is checked against the block's real size,
// so a short or damaged block reads as zeros, never past its end.

#include <cstdint>
#include <string>
#include <vector>

#include "ruvocliserstat.h"

typedef std::vector<uint8_t> RuvoStatBlockT;

// Host-order fields at byte offset of a block (0 when outside it).
uint32_t ruvostatblock__word(const RuvoStatBlockT& block, uint32_t offset);

// Elements the head announces, as far as the block holds them.
uint32_t ruvostatblock__count(const RuvoStatBlockT& block, uint32_t elementSize);
const uint8_t* ruvostatblock__element(const RuvoStatBlockT& block, uint32_t elementSize, uint32_t index);

// Fields of an element.
uint32_t ruvostatblock__u32(const uint8_t* element, uint32_t offset);
uint64_t ruvostatblock__u64(const uint8_t* element, uint32_t offset);
uint16_t ruvostatblock__u16(const uint8_t* element, uint32_t offset);
// A text of at most max bytes, ending at its first zero.
std::string ruvostatblock__text(const uint8_t* at, size_t max);

// Elements that match, and the n-th of them (from 0) in block order.
template <class MatchT>
uint32_t ruvostatblock__countIf(const RuvoStatBlockT& block, uint32_t elementSize, MatchT match) {
  uint32_t matching = 0;
  const uint32_t count = ruvostatblock__count(block, elementSize);
  for (uint32_t i = 0; i < count; ++i) matching += match(ruvostatblock__element(block, elementSize, i)) ? 1 : 0;
  return matching;
}

template <class MatchT>
const uint8_t* ruvostatblock__nthIf(const RuvoStatBlockT& block, uint32_t elementSize, uint32_t n, MatchT match) {
  const uint32_t count = ruvostatblock__count(block, elementSize);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* element = ruvostatblock__element(block, elementSize, i);
    if (match(element) && n-- == 0) return element;
  }
  return nullptr;
}
