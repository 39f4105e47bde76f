#pragma once
// Receive filter of a thread, from its receive-control block: time limit,
// timer and signal numbers of its last receive.

#include "ruvostatblock.h"

// Filter lines of one thread from its receive-control block (null: none).
void ruvostatfilters__print(const RuvoStatBlockT* recvCtrl);
// Signal numbers of a receive-control block, as far as it holds them.
uint32_t ruvostatfilters__count(const RuvoStatBlockT& recvCtrl);
uint32_t ruvostatfilters__number(const RuvoStatBlockT& recvCtrl, uint32_t i);
