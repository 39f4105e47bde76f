#pragma once
// Child processes of a test program end with it: a test program that dies
// (a crash, a sanitizer stop, a timeout kill) leaves no server or peer behind.
// The kernel ties the end to the thread that forked, so fork from a thread
// that lives as long as the child should (a test's own thread).

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// fork(); the child is killed when the forking thread ends.
pid_t testchild__fork();

// How testchild__spawn starts a program.
struct TestChildSpawnS {
  std::string outPath;  // standard output, and standard error without errPath; empty: this process's
  std::string errPath;
  bool stdoutClosed = false;  // after the above
  std::string workDir;        // empty: this process's
  bool endsWithThread = true;  // killed when the starting thread ends, as after testchild__fork
  bool noCoreFiles = false;    // only with endsWithThread
};

// Starts argv[0] with these arguments and exactly this environment; its pid,
// or -1. Unlike fork() and exec, the test program is not copied first: a
// sanitized test program is large, and each copy costs it and the whole
// machine (page tables copied and write-protected, then faulted back).
pid_t testchild__spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const TestChildSpawnS& how = {});

// This process's environment with the settings ("NAME=value") in place of
// those of the same names, and without the names removed.
std::vector<std::string> testchild__environment(const std::vector<std::string>& settings,
                                                const std::vector<std::string>& removed = {});

// For tests of the above: runs the body in a parent of its own that is
// killed right after; the process ids the body gave back.
std::vector<pid_t> testchild__childrenOfAKilledParent(const std::function<std::vector<pid_t>()>& body);

// True when the process has ended (a zombie counts) within limitMs.
bool testchild__endsWithin(pid_t pid, int limitMs);
