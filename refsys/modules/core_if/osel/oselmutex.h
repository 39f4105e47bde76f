#pragma once
// The layer's mutexes are all recursive with priority inheritance.

#include <pthread.h>

// Answers the first failing pthread result, 0 on success.
int oselmutex__initRecursivePi(pthread_mutex_t* mutex);
