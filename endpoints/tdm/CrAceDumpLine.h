#pragma once
// One line of an endpoint's dump to the switch monitor.

#include <string>

void crace__dumpLine(std::string const& line);
