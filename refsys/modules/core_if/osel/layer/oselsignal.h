#pragma once
// The layer's signal operations: buffers of the kernel library, addressed by
// thread id and always used through the calling thread's own endpoint. Each
// answers null, 0 or -1 when the caller has no endpoint.

#include <cstddef>
#include <cstdint>

enum : uint32_t {
  oselSigShutdown = 0x80000200,
  oselSigCleanup = 0x80000100,
  oselSigSupervision = 0x80000004,
  oselSigPhantomAttach = 1316,
  oselSigHunt = 251,
};

void* osel_allocSig(uint32_t size, uint32_t number);  // at least 4 bytes
int osel_reAllocSigBuffer(void** sig, uint32_t size);
void* osel_allocCopyOfSig(void** sig);
void* osel_allocClear(uint32_t size);
void* osel_allocSigClear(uint32_t size, uint32_t number);
void osel_freeSig(void** sig);
uint32_t osel_sigSize(void** sig);
size_t osel_usableHeapSize(void* pointer);

// The signal's number (its first word).
uint32_t oselsignal__number(const void* sig);

// Sends to the thread's kernel id (for a phantom: the remote process). An
// unknown thread id sends nothing and answers 0, the buffer staying with the
// caller; thread id 0 names no thread: -1 with EINVAL, buffer kept.
int osel_sendSigToThreadId(uint32_t tid, void** sig);
int osel_sendSigToThreadIdWithSender(uint32_t tid, uint32_t senderTid, void** sig);

// Thread id of the signal's sender (a phantom's for another program); 0 when
// the sender has no record.
uint32_t osel_sender(void** sig);

// The 4-byte shutdown signal from the caller's endpoint to spid.
int oselsignal__sendShutdown(uint32_t spid);
