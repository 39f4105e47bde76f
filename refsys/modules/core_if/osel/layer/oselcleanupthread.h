#pragma once
// The cleanup thread "osel_cleanup" joins threads that ended by themselves.

#include <cstdint>
#include <pthread.h>

// Its thread id, published when it starts.
extern uint32_t osel_cleanup_;

// Body of "osel_cleanup".
void osel_cleanup();

// Asks the cleanup thread to join thread.
void osel_cleanup_thread(pthread_t thread);
