#include "oselcancellist.h"

#include "oselmutex.h"

#include <cstdlib>

namespace {

pthread_mutex_t cancelListMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
OselCancelEntry* oldest = nullptr;
OselCancelEntry* newest = nullptr;
unsigned long entries = 0;
int ourGracefulShutdownInProgress = 0;


}  // namespace

void oselcancellist__doStaticInitialisaion() { oselmutex__initRecursivePi(&cancelListMutex); }

void oselcancellist__append(pthread_t thread) {
  OselMutexLock locked(&cancelListMutex);
  if (osel_gracefulShutdownInProgress()) return;
  OselCancelEntry* entry = static_cast<OselCancelEntry*>(calloc(1, sizeof(OselCancelEntry)));
  entry->thread = thread;
  entry->previous = newest;
  if (newest != nullptr) newest->next = entry;
  else oldest = entry;
  newest = entry;
  ++entries;
}

namespace {

OselCancelEntry* entryOf(pthread_t thread) {
  for (OselCancelEntry* entry = oldest; entry != nullptr; entry = entry->next) {
    if (pthread_equal(entry->thread, thread) != 0) return entry;
  }
  return nullptr;
}

void unlinkEntry(OselCancelEntry* entry) {
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  else oldest = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  else newest = entry->previous;
  free(entry);
  --entries;
}

}  // namespace

void oselcancellist__remove(pthread_t thread) {
  OselMutexLock locked(&cancelListMutex);
  if (osel_gracefulShutdownInProgress()) return;
  OselCancelEntry* entry = entryOf(thread);
  if (entry != nullptr && !entry->cleanupRequested) unlinkEntry(entry);
}

unsigned long oselcancellist__entries() {
  OselMutexLock locked(&cancelListMutex);
  return entries;
}

void oselcancellist__beginShutdown() {
  OselMutexLock locked(&cancelListMutex);
  __atomic_store_n(&ourGracefulShutdownInProgress, 1, __ATOMIC_SEQ_CST);
}

bool oselcancellist__requestCleanup(pthread_t thread) {
  OselMutexLock locked(&cancelListMutex);
  if (osel_gracefulShutdownInProgress()) return false;
  if (OselCancelEntry* entry = entryOf(thread)) entry->cleanupRequested = true;
  return true;
}

bool oselcancellist__withdrawCleanup(pthread_t thread) {
  OselMutexLock locked(&cancelListMutex);
  if (osel_gracefulShutdownInProgress()) return false;
  if (OselCancelEntry* entry = entryOf(thread)) entry->cleanupRequested = false;
  return true;
}

void oselcancellist__cleanupJoined(pthread_t thread) {
  OselMutexLock locked(&cancelListMutex);
  OselCancelEntry* entry = entryOf(thread);
  if (entry == nullptr) return;
  if (osel_gracefulShutdownInProgress()) entry->joinedByCleanup = true;
  else unlinkEntry(entry);
}

bool oselcancellist__cleanupLeftUndone(OselCancelEntry* entry) {
  OselMutexLock locked(&cancelListMutex);
  return entry->cleanupRequested && !entry->joinedByCleanup;
}

OselCancelEntry* oselcancellist__newest() { return newest; }

bool oselcancellist__claimForStop(OselCancelEntry* entry) {
  OselMutexLock locked(&cancelListMutex);
  if (entry->detached) return false;
  entry->claimedByStop = true;
  return true;
}

bool oselcancellist__claimForSelf(pthread_t thread) {
  OselMutexLock locked(&cancelListMutex);
  OselCancelEntry* entry = entryOf(thread);
  if (entry == nullptr) return true;
  if (entry->claimedByStop) return false;
  entry->detached = true;
  return true;
}

int osel_gracefulShutdownInProgress() { return __atomic_load_n(&ourGracefulShutdownInProgress, __ATOMIC_SEQ_CST); }
