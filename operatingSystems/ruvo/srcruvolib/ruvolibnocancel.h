#pragma once
// Turns cancellation off for a scope: a thread cancelled there would leave a
// mutex taken or half a message on a shared socket.

#include <pthread.h>

class RuvoLibNoCancel {
 public:
  RuvoLibNoCancel() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous_); }
  ~RuvoLibNoCancel() { pthread_setcancelstate(previous_, nullptr); }
  RuvoLibNoCancel(const RuvoLibNoCancel&) = delete;
  RuvoLibNoCancel& operator=(const RuvoLibNoCancel&) = delete;

 private:
  int previous_ = PTHREAD_CANCEL_ENABLE;
};
