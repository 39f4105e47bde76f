#pragma once
// The cancel list: every thread made by osel_createThread, worked through
// newest first by the stop sequence, and the shutdown flag that freezes it.

#include <cstdint>
#include <pthread.h>

struct OselCancelEntry {
  OselCancelEntry* next;
  OselCancelEntry* previous;
  pthread_t thread;
  bool shutdownSent;
  bool cancelled;
  bool cleanupRequested;  // the cleanup thread joins it, the stop leaves it alone
};

void oselcancellist__doStaticInitialisaion();

// Both change nothing once the stop has begun (and removing a thread that is
// not in the list changes nothing).
void oselcancellist__append(pthread_t thread);
void oselcancellist__remove(pthread_t thread);

unsigned long oselcancellist__entries();

// Sets the shutdown flag under the list's mutex. From then on the list no
// longer changes, so the stop sequence walks it without holding the mutex
// that ending threads take.
void oselcancellist__beginShutdown();

// Marks the thread as handed to the cleanup thread, so that no thread is
// joined twice; false once the stop has begun (the stop joins it then).
bool oselcancellist__requestCleanup(pthread_t thread);
OselCancelEntry* oselcancellist__newest();

// 1 once the stop sequence has begun; read without a lock.
int osel_gracefulShutdownInProgress();
