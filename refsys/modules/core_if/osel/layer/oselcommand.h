#pragma once
// Runs an external tool (zip, unzip, gzip, gunzip, mkdir, rm) without a
// shell: the arguments reach the tool exactly as given, whatever characters
// the file names hold.

#include <string>
#include <vector>

struct OselCommandIo {
  const char* inputFile = nullptr;   // standard input; /dev/null when null
  const char* outputFile = nullptr;  // standard output, truncated; inherited when null
  const char* workDirectory = nullptr;
  int limitMs = 0;  // > 0: a tool still running after it is killed (status -1)
};

// Exit status of the tool; -1 when it could not be started or did not exit.
int oselcommand__run(const std::vector<std::string>& arguments, const OselCommandIo& io = {});
