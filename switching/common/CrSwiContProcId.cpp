#include "CrSwiContProcId.h"

std::uint32_t crSwiContProc_ = 0;
