#pragma once
// Calls into the kernel library are no cancellation points: a thread
// cancelled inside one would end holding the library's mutexes.

#include <pthread.h>

class OselNoCancel {
 public:
  OselNoCancel() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous_); }
  ~OselNoCancel() { pthread_setcancelstate(previous_, nullptr); }
  OselNoCancel(const OselNoCancel&) = delete;
  OselNoCancel& operator=(const OselNoCancel&) = delete;

 private:
  int previous_ = PTHREAD_CANCEL_ENABLE;
};
