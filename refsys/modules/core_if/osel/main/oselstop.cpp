#include "oselstop.h"

#include "oselabort.h"
#include "oselcancellist.h"
#include "oselerroroutput.h"
#include "oseljoin.h"
#include "oselsharedend.h"
#include "oselsignal.h"
#include "oselthreaddata.h"

#include <cerrno>

namespace {

bool isPhantomName(const char* name) { return name[0] == 'p' && name[1] == '_'; }

// Sends the shutdown signal to one entry's thread as its termination type
// asks; answers whether it was sent.
bool sendShutdown(OselCancelEntry* entry) {
  if (entry->cleanupRequested) return false;
  OselThreadData data;
  if (!td_copyFromThread(entry->thread, &data)) return false;
  const char* name = data.name;
  const int tid = static_cast<int>(data.tid);
  const uint32_t spid = isPhantomName(name) ? data.localSpid : data.spid;
  const unsigned long thread = static_cast<unsigned long>(entry->thread);
  const unsigned long linx = reinterpret_cast<unsigned long>(data.linx);
  if (data.terminationType == oselTerminationCancel) {
    oselerror__printf("[OSEL] [SHDOWN] sendShutdownAndJoinThreads() skip send shutdown signal to \"%s\" (tid=%d, spid=%d, linx=0x%lx, thread=%lu)\n",
                      name, tid, static_cast<int>(spid), linx, thread);
    return false;
  }
  if (data.terminationType != oselTerminationShutdown) {
    oselerror__printf("[OSEL] [SHDOWN] sendShutdownAndJoinThreads() thread termination unknown\"%s\" (tid=%d, spid=%d, linx=0x%lx, thread=%lu)\n",
                      name, tid, static_cast<int>(spid), linx, thread);
    oselapi__abort(5, "sendShutdownAndJoinThreads()", "oselapi", 3515);
  }
  if (tid == 0 || !oselcancellist__claimForStop(entry)) return false;
  oselerror__printf("[OSEL] [SHDOWN] sendShutdownAndJoinThreads() send shutdown signal to %s (tid %d, spid %d, thread %lu)\n",
                    name, tid, static_cast<int>(spid), thread);
  entry->shutdownSent = true;
  const int result = oselsignal__sendShutdown(spid);
  if (result != 0) {
    oselerror__printf("[OSEL] [SHDOWN-ERROR] sendShutdownAndJoinThreads() failed to send shutdown signal: %d (tid %d, spid %d)\n",
                      result, tid, static_cast<int>(spid));
  }
  return true;
}

void sendShutdownAndJoinThreads() {
  oselerror__printf("[OSEL] [SHDOWN] ######## Start controled shutdown of threads\n");
  unsigned long sent = 0;
  for (OselCancelEntry* entry = oselcancellist__newest(); entry != nullptr; entry = entry->previous) {
    if (sendShutdown(entry)) ++sent;
  }
  oseljoin__resetJoinedCount();
  for (OselCancelEntry* entry = oselcancellist__newest(); entry != nullptr; entry = entry->previous) {
    if (entry->shutdownSent) osel_pthread_join_timeout(entry->thread);
  }
  oselerror__printf("[OSEL] [SHDOWN] ######## End controled shutdown of threads (%lu/%lu)\n", sent,
                    static_cast<unsigned long>(oseljoin__joinedCount()));
}

// Threads handed to the cleanup thread that it did not join before its own
// end; quietly, they are not counted among the stop's.
void joinWhatTheCleanupLeft() {
  for (OselCancelEntry* entry = oselcancellist__newest(); entry != nullptr; entry = entry->previous) {
    if (oselcancellist__cleanupLeftUndone(entry)) osel_pthread_join_timeout(entry->thread);
  }
}

void cancelAllThreads() {
  oselerror__printf("[OSEL] [SHDOWN] ######## Start cancel remaining threads\n");
  unsigned long cancelled = 0;
  for (OselCancelEntry* entry = oselcancellist__newest(); entry != nullptr; entry = entry->previous) {
    // A thread without a record has ended already; whoever it asked joins it.
    if (entry->shutdownSent || entry->cleanupRequested || td_getThreadDataFromThread(entry->thread) == nullptr ||
        !oselcancellist__claimForStop(entry)) {
      continue;
    }
    const int result = pthread_cancel(entry->thread);
    if (result == 0) {
      entry->cancelled = true;
      ++cancelled;
    } else if (result != ESRCH) {
      oselerror__printf("[OSEL] [SHDOWN-ERROR] Termination error from pthread_cancel(): unknown: retVal = %i\n", result);
    }
  }
  oselerror__printf("[OSEL] [SHDOWN] ######## End cancel remaining threads (%lu)\n", cancelled);
}

void joinAllThreads() {
  oselerror__printf("[OSEL] [SHDOWN] ######## Start join remaining threads\n");
  oseljoin__resetJoinedCount();
  for (OselCancelEntry* entry = oselcancellist__newest(); entry != nullptr; entry = entry->previous) {
    if (entry->cancelled) osel_pthread_join_timeout(entry->thread);
  }
  oselerror__printf("[OSEL] [SHDOWN] ######## End join remaining threads (%i)\n", oseljoin__joinedCount());
}

}  // namespace

void oselapi_gracefulThreadTermination() {
  oselerror__printf("[OSEL] [SHDOWN] ######## Start thread termination (%lu) ########\n",
                    oselcancellist__entries());
  // The flag is set under the list's mutex, which is then released: ending
  // threads take it, and the joins below must not wait on them.
  oselcancellist__beginShutdown();
  sendShutdownAndJoinThreads();
  joinWhatTheCleanupLeft();
  cancelAllThreads();
  joinAllThreads();
  // Every thread has ended: what they shared can go now.
  oselsharedend__runDeletes();
  oselerror__printf("[OSEL] [SHDOWN] ######## End thread termination ########\n");
}
