#pragma once
// The layer's receives. Every receive with a filter also accepts the
// shutdown signal; once the stop sequence has begun, a thread that enters or
// leaves a receive ends there. Each answers the signal, or null when the
// limit passed, the receive failed or the caller has no endpoint.

#include <cstdint>

// A filter is a count followed by that many signal numbers; at most 254.
enum : uint32_t { oselMaxFilterNumbers = 254 };

void* osel_receiveAll();
void* osel_receiveSig(uint32_t number);
void* osel_receiveSigWithTimeout(int32_t milliseconds, uint32_t number);
// A null filter receives any signal; a filter of more than 254 numbers is
// refused (null).
void* osel_receiveSigFromList(const uint32_t* filter);
void* osel_receiveSigFromListWithTimeout(int32_t milliseconds, const uint32_t* filter);

// Any signal, without limit; after a failed receive (server down) it waits
// a second before it tries again, so that loops do not spin.
void* oselreceive__nextSignal();

// The receive all of them run: limit -1 waits without limit; filter as the
// kernel library takes it (count first).
void* oselreceive__local(int32_t milliseconds, const uint32_t* filter);
