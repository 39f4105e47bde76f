#pragma once
// Signal descriptors the library writes into its requests.

#include "ruvolibendpoint.h"
#include "ruvoProtocol.h"

// By reference: address and buffer id of one of our buffers.
ifSignal ruvolibsignal__descriptor(const RuvoLibEndpoint* handle, void* user);
// Copied: number, size and module reference only.
ifSignal ruvolibsignal__copied(const RuvoLibEndpoint* handle, void* user);
