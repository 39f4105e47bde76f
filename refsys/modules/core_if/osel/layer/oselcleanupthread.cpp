#include "oselcleanupthread.h"

#include "oselcancellist.h"
#include "oselerroroutput.h"
#include "oseljoin.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthread.h"

#include <cstring>

uint32_t osel_cleanup_ = 0;

namespace {

const uint32_t cleanupSignalSize = 16;
const size_t handleOffset = 8;

}  // namespace

void osel_cleanup() {
  for (;;) {
    void* sig = oselreceive__nextSignal();
    const uint32_t number = oselsignal__number(sig);
    if (number == oselSigCleanup) {
      pthread_t thread;
      memcpy(&thread, static_cast<const uint8_t*>(sig) + handleOffset, sizeof thread);
      osel_pthread_join_timeout(thread);
      oselcancellist__cleanupJoined(thread);
    } else {
      char name[oselThreadNameSize];
      osel_getThreadName(name);
      oselerror__printf("[OSEL] %s: Unknown signal received 0x%08x\n", name, number);
    }
    osel_freeSig(&sig);
  }
}

void osel_cleanup_thread(pthread_t thread) {
  // During the stop the stop sequence joins every thread it comes to; one
  // that ends before it does frees itself.
  if (!oselcancellist__requestCleanup(thread)) {
    if (oselcancellist__claimForSelf(thread)) pthread_detach(thread);
    return;
  }
  void* sig = osel_allocSig(cleanupSignalSize, oselSigCleanup);
  bool handedOver = false;
  if (sig != nullptr) {
    memcpy(static_cast<uint8_t*>(sig) + handleOffset, &thread, sizeof thread);
    handedOver = osel_sendSigToThreadId(osel_cleanup_, &sig) == 0 && sig == nullptr;
    osel_freeSig(&sig);
  }
  // Without a cleanup thread to join it, the thread's end frees it.
  if (!handedOver && oselcancellist__withdrawCleanup(thread)) pthread_detach(thread);
}
