#pragma once
// A shell command's standard output, for tests that read files back with
// the system's own tools (soxi, file).

#include <cstdio>
#include <string>

inline std::string testpeers__shell(const std::string& command)
{
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}
