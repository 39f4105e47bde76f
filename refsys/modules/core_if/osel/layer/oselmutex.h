#pragma once
// The layer's mutexes are all recursive with priority inheritance.

#include <pthread.h>

// Answers the first failing pthread result, 0 on success.
int oselmutex__initRecursivePi(pthread_mutex_t* mutex);

// Holds a mutex for its lifetime.
class OselMutexLock {
 public:
  explicit OselMutexLock(pthread_mutex_t* mutex) : mutex_(mutex) { pthread_mutex_lock(mutex_); }
  ~OselMutexLock() { pthread_mutex_unlock(mutex_); }
  OselMutexLock(const OselMutexLock&) = delete;
  OselMutexLock& operator=(const OselMutexLock&) = delete;

 private:
  pthread_mutex_t* mutex_;
};
