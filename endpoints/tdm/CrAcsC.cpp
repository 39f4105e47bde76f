#include "CrAcsC.h"

std::atomic<bool> CrAcsC::ourTracingEnabled{false};
