#pragma once
// A status block listing every entry in use of an id array, in index order.

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "ruvoidarray.h"
#include "ruvostat.h"

// fill(record, data) writes one record of recordSize bytes (zeroed before).
template <class Fill>
int ruvoidarray__statBlock(int* err, uint8_t** block, const ruvoSidarray& array, uint32_t type, uint32_t recordSize,
                           Fill fill) {
  *err = 0;
  if (!block) {
    *err = EINVAL;
    return __LINE__;
  }
  const uint32_t capacity = ruvoidarray__capacity(array);
  uint32_t count = 0;
  for (uint32_t index = 1; index <= capacity; ++index) {
    if (ruvoidarray__dataAt(array, uint16_t(index), nullptr)) ++count;
  }
  *block = ruvostat__newBlock(type, recordSize, count);
  if (!*block) {
    *err = ENOMEM;
    return __LINE__;
  }
  uint8_t* record = *block + ruvocliserstat__headSize;
  for (uint32_t index = 1; index <= capacity; ++index) {
    if (const void* data = ruvoidarray__dataAt(array, uint16_t(index), nullptr)) {
      fill(record, data);
      record += recordSize;
    }
  }
  return 0;
}

// Writes a value at a record offset.
template <class T>
void ruvoidarray__put(uint8_t* record, uint32_t offset, const T& value) {
  std::memcpy(record + offset, &value, sizeof value);
}
