#include "oseldelay.h"

#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

void unlockWaitMutex(void* mutex) { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)); }

}  // namespace

void osel_delayMilliSecond(uint32_t milliseconds) {
  if (milliseconds > 1000) {
    sleep(milliseconds / 1000);
    milliseconds %= 1000;
    if (milliseconds == 0) return;
  }
  usleep(milliseconds * 1000);
}

// A condition nobody signals: a thread cancelled in a condition wait unwinds
// cleanly under a thread sanitizer, while one cancelled in a sleep leaves its
// lock bookkeeping behind and draws false race reports from its exit.
void oseldelay__cancellableMs(int64_t milliseconds) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_t never;
  pthread_cond_init(&never, &attributes);
  pthread_condattr_destroy(&attributes);
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += static_cast<time_t>(milliseconds / 1000);
  until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    ++until.tv_sec;
    until.tv_nsec -= 1000000000L;
  }
  pthread_mutex_lock(&mutex);
  pthread_cleanup_push(unlockWaitMutex, &mutex);
  while (pthread_cond_timedwait(&never, &mutex, &until) == 0) {
  }
  pthread_cleanup_pop(1);
  pthread_cond_destroy(&never);
}
