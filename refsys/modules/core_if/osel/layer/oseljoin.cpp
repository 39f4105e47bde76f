#include "oseljoin.h"

#include "oselabort.h"
#include "oselerroroutput.h"

#include <cerrno>
#include <chrono>
#include <sys/select.h>

namespace {

int joinedThreads = 0;

struct JoinJob {
  pthread_t thread;
  int done;
};

void sleep_msecs(long milliseconds) {
  timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
  select(0, nullptr, nullptr, nullptr, &limit);
}

void* join_timeout_helper(void* argument) {
  JoinJob* job = static_cast<JoinJob*>(argument);
  const int result = pthread_join(job->thread, nullptr);
  if (result == 0) __atomic_add_fetch(&joinedThreads, 1, __ATOMIC_SEQ_CST);
  else if (result != ESRCH) {
    oselerror__printf("[OSEL] [SHDOWN-ERROR] Termination error from pthread_join(): unknown: retVal = %i\n", result);
  }
  __atomic_store_n(&job->done, 1, __ATOMIC_SEQ_CST);
  return nullptr;
}

long msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int osel_pthread_join_timeout(pthread_t thread) {
  const auto start = std::chrono::steady_clock::now();
  JoinJob job{thread, 0};
  pthread_t helper;
  if (pthread_create(&helper, nullptr, join_timeout_helper, &job) != 0) {
    oselerror__printf("[OSEL] [JOIN] osel_pthread_join_timeout() could not create the join timeout helper thread\n");
    oselapi__abort(5, "osel_pthread_join_timeout()", "oselapi", 3740);
  }
  while (__atomic_load_n(&job.done, __ATOMIC_SEQ_CST) == 0 && msSince(start) < oselJoinLimitMs) sleep_msecs(10);
  if (__atomic_load_n(&job.done, __ATOMIC_SEQ_CST) == 0) {
    pthread_cancel(helper);
    oselerror__printf("[OSEL] [JOIN] osel_pthread_join_timeout() thread %lu join timeout (%li msec) expired\n",
                      static_cast<unsigned long>(thread), static_cast<long>(oselJoinLimitMs));
    oselapi__abort(5, "osel_pthread_join_timeout()", "oselapi", 3757);
  }
  return pthread_join(helper, nullptr);
}

void oseljoin__resetJoinedCount() { __atomic_store_n(&joinedThreads, 0, __ATOMIC_SEQ_CST); }

int oseljoin__joinedCount() { return __atomic_load_n(&joinedThreads, __ATOMIC_SEQ_CST); }
