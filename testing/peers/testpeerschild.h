#pragma once
// Separate programs for tests: a forked child runs a body and ends with its
// result as exit status. Fork before this process uses the kernel library
// itself (the child must start with a fresh library).

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

pid_t testpeers__forkChild(const std::function<int()>& body);

// Waits at most limitMs for the child; its wait status, or -1 when it was
// still running (it is then killed).
int testpeers__waitChild(pid_t pid, int limitMs);

// Runs a program (no arguments) with exactly this environment, its
// standard output and error going to outPath; its pid.
pid_t testpeers__runProgram(const std::string& binary, std::vector<std::string> environment,
                            const std::string& outPath);
// The same with arguments.
pid_t testpeers__runProgram(const std::string& binary, std::vector<std::string> arguments,
                            std::vector<std::string> environment, const std::string& outPath);

// This process's environment with the layer's root, its system log below
// that root and no real-time scheduling, for a program run under root.
std::vector<std::string> testpeers__rootedEnvironment(const std::string& root);
