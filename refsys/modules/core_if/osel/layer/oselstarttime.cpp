#include "oselstarttime.h"

namespace {
timeval startTime{};
}

void initStartupTime() { gettimeofday(&startTime, nullptr); }

timeval oselstarttime__get() { return startTime; }
