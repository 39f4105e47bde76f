#pragma once
// Trace lines of the proxy's threads collected for a test, as "In text".

#include "RaloEnvTrace.h"

#include <string>
#include <vector>

// The sink to give RaloEnvC::traceEnable.
void ralotest__collectTrace(RaloCtrlTraceEntryS* entry);
void ralotest__clearTraces();
std::vector<std::string> ralotest__traceLines();
int ralotest__countTraces(const std::string& part);
