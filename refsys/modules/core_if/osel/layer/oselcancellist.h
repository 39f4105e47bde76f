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
  bool joinedByCleanup;   // during the stop: the cleanup thread did join it
  bool claimedByStop;     // during the stop: the stop sequence joins it
  bool detached;          // during the stop: it ended by itself and freed itself
};

void oselcancellist__doStaticInitialisaion();

// Both change nothing once the stop has begun (and removing a thread that is
// not in the list changes nothing). A thread handed to the cleanup thread
// stays until that thread has joined it.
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
// Takes the request back when the cleanup thread could not be asked; false
// once the stop has begun (the stop joins it then).
bool oselcancellist__withdrawCleanup(pthread_t thread);
// The cleanup thread has joined the thread: its entry goes, or during the
// stop is marked so.
void oselcancellist__cleanupJoined(pthread_t thread);
// During the stop, after the cleanup thread has ended: whether the entry was
// handed to it and it never came to the join.
bool oselcancellist__cleanupLeftUndone(OselCancelEntry* entry);
OselCancelEntry* oselcancellist__newest();

// During the stop a thread that ends by itself and the stop sequence both
// want to see to its end; the first to ask wins, so that the thread is either
// joined by the stop or detached, never both. A thread the list does not
// hold is its own.
bool oselcancellist__claimForStop(OselCancelEntry* entry);
bool oselcancellist__claimForSelf(pthread_t thread);

// 1 once the stop sequence has begun; read without a lock.
int osel_gracefulShutdownInProgress();
