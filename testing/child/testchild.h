#pragma once
// Child processes of a test program end with it: a test program that dies
// (a crash, a sanitizer stop, a timeout kill) leaves no server or peer behind.
// The kernel ties the end to the thread that forked, so fork from a thread
// that lives as long as the child should (a test's own thread).

#include <sys/types.h>

#include <functional>
#include <vector>

// fork(); the child is killed when the forking thread ends.
pid_t testchild__fork();

// For a child that changed its user, which clears the setting: sets it again
// and ends at once when the parent is already gone.
void testchild__endWithParent(pid_t parent);

// For tests of the above: runs the body in a parent of its own that is
// killed right after; the process ids the body gave back.
std::vector<pid_t> testchild__childrenOfAKilledParent(const std::function<std::vector<pid_t>()>& body);

// True when the process has ended (a zombie counts) within limitMs.
bool testchild__endsWithin(pid_t pid, int limitMs);
