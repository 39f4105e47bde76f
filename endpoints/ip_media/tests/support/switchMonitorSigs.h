#pragma once

#include <cstdint>

// Records the switch monitor's process receives.
namespace switchMonitorSigs {

const uint32_t textSig = 0x6E05;
const uint32_t dumpSig = 0x6E0A;
// Free in the family, so kept by the stand-in and sent only as a test's
// mark.
const uint32_t markSig = 0x6E13;

}  // namespace switchMonitorSigs
