#pragma once
// Signals block: the kernel's signal records, found by serial identifier.

#include "ruvostatblock.h"

// Takes the block over (an empty one clears).
void ruvostatsigs__dataSet(RuvoStatBlockT block);
// The first signal element whose serial identifier is reference; null when none.
const uint8_t* ruvostatsigs__getData(uint32_t reference);

// Fields of a signal element.
enum : uint32_t {
  ruvostatsigs__atSerId = 0,
  ruvostatsigs__atMode = 4,
  ruvostatsigs__atTaskRef = 8,
  ruvostatsigs__atSender = 16,
  ruvostatsigs__atSigNo = 36,
  ruvostatsigs__atSize = 40,
  ruvostatsigs__atCount = 56,
};
