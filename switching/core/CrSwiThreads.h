#pragma once
// The process threads of the switching core in brol's thread table, and
// their process ids for brol's other threads.

#include "CrSwiContProcId.h"

#include <cstdint>

extern std::uint32_t crAllMainProc_;

void crSwiCreateSwitchingThread();
void crSwiCreateAuxiliaryThread();
