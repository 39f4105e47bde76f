#pragma once
// Timeouts block: running timeouts by owner.

#include "ruvostatblock.h"

void ruvostattimos__dataSet(RuvoStatBlockT block);
uint32_t ruvostattimos__getNoOfForSpid(uint32_t spid);
// Detail line of the n-th (from 0) counted timeout.
void ruvostattimos__printForSpid(uint32_t spid, uint32_t n);
