#pragma once

#include <cstdint>

// Records the switch monitor's process receives.
namespace switchMonitorSigs {

const uint32_t textSig = 0x6E05;
const uint32_t dumpSig = 0x6E0A;

}  // namespace switchMonitorSigs
