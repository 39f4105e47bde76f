#pragma once
// Shared by the children a test program forks and by endwithparent.

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// Has this process killed when the thread that started it (thread of process
// parent) ends; false when that thread has already ended. getppid() alone
// cannot tell: the children of a thread that ends pass to another thread of
// its process, without the signal.
inline bool testchild__endWithThread(pid_t parent, pid_t thread) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) return false;
  // After a change of user, "not allowed" still means the thread is there.
  return syscall(SYS_tgkill, parent, thread, 0) == 0 || errno != ESRCH;
}
