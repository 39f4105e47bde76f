#include "oselsignal.h"

#include "oselnocancel.h"
#include "oselthreaddata.h"

#include <cerrno>
#include <cstring>
#include <malloc.h>

namespace {

const uint32_t smallestSignal = 4;

}  // namespace

void* osel_allocSig(uint32_t size, uint32_t number) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return nullptr;
  OselNoCancel noCancel;
  return ruvo__allocFL(__FILE_NAME__, __LINE__, linx, size < smallestSignal ? smallestSignal : size, number);
}

int osel_reAllocSigBuffer(void** sig, uint32_t size) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return -1;
  OselNoCancel noCancel;
  return ruvo__set_sigsizeFl(__FILE_NAME__, __LINE__, linx, sig, size);
}

void* osel_allocCopyOfSig(void** sig) {
  const uint32_t size = osel_sigSize(sig);
  void* copy = osel_allocSig(size, 0);
  if (copy != nullptr) memcpy(copy, *sig, size);
  return copy;
}

void* osel_allocClear(uint32_t size) { return osel_allocSig(size, 0); }

void* osel_allocSigClear(uint32_t size, uint32_t number) {
  void* sig = osel_allocClear(size);
  if (sig != nullptr) memcpy(sig, &number, sizeof number);
  return sig;
}

void osel_freeSig(void** sig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr || sig == nullptr || *sig == nullptr) return;
  OselNoCancel noCancel;
  if (ruvo__free_bufFL(__FILE_NAME__, __LINE__, linx, sig) == 0) *sig = nullptr;
}

uint32_t osel_sigSize(void** sig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return 0;
  OselNoCancel noCancel;
  return ruvo__sigsizeFl(__FILE_NAME__, __LINE__, linx, sig);
}

size_t osel_usableHeapSize(void* pointer) { return malloc_usable_size(pointer); }

uint32_t oselsignal__number(const void* sig) {
  uint32_t number;
  memcpy(&number, sig, sizeof number);
  return number;
}

int osel_sendSigToThreadId(uint32_t tid, void** sig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return -1;
  if (tid == 0) {
    errno = EINVAL;
    return -1;
  }
  const uint32_t to = td_getSpidFromTid(tid);
  if (to == 0) return 0;
  OselNoCancel noCancel;
  return ruvo__send(linx, sig, to);
}

int osel_sendSigToThreadIdWithSender(uint32_t tid, uint32_t senderTid, void** sig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return -1;
  // Thread id 0 names no thread to send to or from (the lookup would take
  // the main thread).
  if (tid == 0 || senderTid == 0) return 0;
  const uint32_t to = td_getSpidFromTid(tid);
  const uint32_t from = td_getSpidFromTid(senderTid);
  if (to == 0 || from == 0) return 0;
  OselNoCancel noCancel;
  return ruvo__send_w_s(linx, sig, from, to);
}

uint32_t osel_sender(void** sig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return 0;
  uint32_t spid = 0;
  {
    OselNoCancel noCancel;
    spid = ruvo__sender(linx, sig);
  }
  return td_getTidFromSpid(spid);
}

int oselsignal__sendShutdown(uint32_t spid) {
  RuvoLibEndpoint* linx = getLinx();
  void* sig = osel_allocSig(4, oselSigShutdown);
  if (linx == nullptr || sig == nullptr) return -1;
  OselNoCancel noCancel;
  return ruvo__send(linx, &sig, spid);
}
