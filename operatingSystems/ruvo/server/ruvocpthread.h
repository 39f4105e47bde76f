#pragma once
// The server's thread wrapper: a thread with inherited scheduling (the
// server's SCHED_FIFO), a 128 KiB stack and a name, started detached. The
// caller fills the request area and waits until the thread has taken it.

#include <cstdint>

struct RuvocpthreadRequest {
  char name[64];  // the first 15 characters become the thread's name
  void* (*start)(void* argument);
  void* argument;
};

// A zeroed request area inside a block that also holds the wrapper's own
// data; the block lives as long as the program.
RuvocpthreadRequest* ruvocpthread__getCreateStorage();
// Starts the thread: 0, or the code of the failing step (its errno is kept
// in the block beside it).
int ruvocpthread__create(RuvocpthreadRequest* area);
