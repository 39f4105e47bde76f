#pragma once
// Runs the ruvostat program built beside the test program.

#include "testwait.h"

#include <string>
#include <vector>

struct ToolRunS {
  int status;  // exit status, -1 when it did not end in time
  std::string out;
  std::string err;
};

ToolRunS runTool(const std::vector<std::string>& options, int limitMs = testwait__patienceMs);
