#pragma once
// Start-up self-check of the message records shared by the kernel client
// library and the server: each field, read through its record laid over a
// known byte pattern, must hold the bytes of its place on the wire.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Returns when every field matches; otherwise the program ends abnormally.
void ruvocliserbase__ifChecker();

// The check without the abnormal end.
bool ruvocliserselfcheck__allFieldsMatch();

enum : size_t { ruvocliserselfcheck__patternSize = 1024 };

// Byte i holds i modulo 256.
const uint8_t* ruvocliserselfcheck__pattern();

// The value a field of width bytes at offset must read: the pattern's bytes
// offset .. offset + width - 1 assembled in host byte order.
uint64_t ruvocliserselfcheck__patternValue(size_t offset, size_t width);

// True when get(record), the record laid over the pattern, is a field of
// width bytes that reads the pattern at offset.
template <class Rec, class Get>
bool ruvocliserselfcheck__fieldReads(Get get, size_t offset, size_t width) {
  static_assert(sizeof(Rec) <= ruvocliserselfcheck__patternSize);
  Rec rec;
  std::memcpy(static_cast<void*>(&rec), ruvocliserselfcheck__pattern(), sizeof rec);
  const auto value = get(rec);
  using Unsigned = std::make_unsigned_t<std::remove_cv_t<decltype(value)>>;
  return sizeof value == width &&
         static_cast<uint64_t>(static_cast<Unsigned>(value)) == ruvocliserselfcheck__patternValue(offset, width);
}
