#include "oselreceive.h"

#include "oselalarm.h"
#include "oselcancellist.h"
#include "oselcleanupthread.h"
#include "oseldelay.h"
#include "oselnocancel.h"
#include "oselphantom.h"
#include "oselramlog.h"
#include "oselsignal.h"
#include "oselthreaddata.h"
#include "oselthread.h"

#include <cerrno>
#include <cstring>
#include <pthread.h>

namespace {

const uint32_t l3MuxSignal = 0xCE1D;
const uint32_t retryAfterFailedReceiveMs = 1000;

void endIfShuttingDown(void** sig) {
  if (!osel_gracefulShutdownInProgress()) return;
  osel_freeSig(sig);
  // One the stop will not join (made after it began, such as a phantom for a
  // late sender) frees itself here.
  osel_cleanup_thread(pthread_self());
  pthread_exit(nullptr);
}

// The library's wait for the signal is a cancellation point, nothing else.
int kernelReceive(RuvoLibEndpoint* linx, void** sig, int32_t milliseconds, const uint32_t* filter) {
  const int result = milliseconds == -1
                         ? ruvo__receive(linx, sig, filter)
                         : ruvo__receive_w_tmo(linx, sig, static_cast<uint32_t>(milliseconds), filter);
  if (result >= 0) return result;
  OselNoCancel noCancel;
  if (milliseconds == -1) {
    oselramlog__printf("[OSEL] ERROR: return code from linx_receive() is %d, %s\n", result, strerror(errno));
  } else {
    oselramlog__printf("[OSEL] ERROR: return code from linx_receive_w_tmo(tmo=%u) is %d, %s\n",
                       static_cast<unsigned>(milliseconds), result, strerror(errno));
  }
  return result;
}

void traceL3Mux(RuvoLibEndpoint* linx, void** sig) {
  if (oselsignal__number(*sig) != l3MuxSignal) return;
  char name[oselThreadNameSize];
  osel_getThreadName(name);
  if (strcmp(name, "l3MuxProc") != 0) return;
  OselNoCancel noCancel;
  oselramlog__printf("++++ recvSig=0x%08X from=0x%08X size=%5u Iam%s\n", l3MuxSignal, ruvo__sender(linx, sig),
                     ruvo__sigsize(linx, sig), name);
}

bool isCancelledAlarm(uint32_t tid, void* sig) {
  if (tid == 0 || osel_sigSize(&sig) < 8) return false;
  uint32_t alarmId;
  memcpy(&alarmId, static_cast<const uint8_t*>(sig) + 4, sizeof alarmId);
  return osel_alarmServerIsMessageCanceledAlarm(tid, oselsignal__number(sig), alarmId);
}

// The caller's filter with the shutdown signal added; null when it is too long.
const uint32_t* withShutdown(const uint32_t* filter, uint32_t* extended) {
  const uint32_t count = filter[0];
  if (count > oselMaxFilterNumbers) return nullptr;
  extended[0] = count + 1;
  memcpy(extended + 1, filter + 1, count * sizeof(uint32_t));
  extended[count + 1] = oselSigShutdown;
  return extended;
}

void* receiveFromList(int32_t milliseconds, const uint32_t* filter) {
  if (filter == nullptr) return oselreceive__local(milliseconds, nullptr);
  uint32_t extended[oselMaxFilterNumbers + 2];
  const uint32_t* accepted = withShutdown(filter, extended);
  if (accepted == nullptr) {
    oselramlog__printf("[OSEL] ERROR: receive filter of %u numbers refused, at most %u\n", filter[0],
                       static_cast<unsigned>(oselMaxFilterNumbers));
    return nullptr;
  }
  return oselreceive__local(milliseconds, accepted);
}

}  // namespace

void* oselreceive__local(int32_t milliseconds, const uint32_t* filter) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return nullptr;
  const uint32_t tid = osel_getThreadId();
  for (;;) {
    void* sig = nullptr;
    endIfShuttingDown(&sig);
    kernelReceive(linx, &sig, milliseconds, filter);
    if (sig != nullptr) traceL3Mux(linx, &sig);
    endIfShuttingDown(&sig);
    if (sig == nullptr) return nullptr;
    if (isCancelledAlarm(tid, sig)) {
      osel_freeSig(&sig);
      continue;
    }
    oselphantom__forSenderOf(sig);
    return sig;
  }
}

void* oselreceive__nextSignal() {
  for (;;) {
    void* sig = osel_receiveAll();
    if (sig != nullptr) return sig;
    osel_delayMilliSecond(retryAfterFailedReceiveMs);
  }
}

void* osel_receiveAll() { return oselreceive__local(-1, nullptr); }

void* osel_receiveSig(uint32_t number) {
  const uint32_t filter[] = {2, number, oselSigShutdown};
  return oselreceive__local(-1, filter);
}

void* osel_receiveSigWithTimeout(int32_t milliseconds, uint32_t number) {
  const uint32_t filter[] = {2, number, oselSigShutdown};
  return oselreceive__local(milliseconds, filter);
}

void* osel_receiveSigFromList(const uint32_t* filter) { return receiveFromList(-1, filter); }

void* osel_receiveSigFromListWithTimeout(int32_t milliseconds, const uint32_t* filter) {
  return receiveFromList(milliseconds, filter);
}
